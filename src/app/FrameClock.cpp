#include "app/FrameClock.h"

#include <cmath>

namespace jb {

void FrameClock::Latch() {
  constexpr double kGrid = 1048576.0;  // 2^20 steps a second: sums of them are exact for a century of play
  const double now = std::floor(source_.Seconds() * kGrid) / kGrid;
  if (now > seconds_) seconds_ = now;
  unixStart_ = source_.UnixTimeAtStart();
}

}  // namespace jb
