/*
 * Totals the source seconds of finished stops: one from 10 to 14 adds 4.
 */
#include "platform/device/SuspendableClock.h"

namespace jb {

void SuspendableClock::Suspend(bool suspended) {
  if (suspended == suspended_) return;
  const double now = source_.Seconds();
  if (suspended) {
    stoppedAt_ = now;
  } else {
    stoppedTotal_ += now - stoppedAt_;
  }
  suspended_ = suspended;
}

}  // namespace jb
