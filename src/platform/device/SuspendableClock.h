#pragma once
// The clock of a windowed run: a source clock that stands still while the game is in the background (the
// window lost its focus or was minimised), as a phone's system stops a game it hides. Game time and real time
// both stop, so the customers' patience and every real-time wait resume where they were. The wall-clock date
// keeps up with the source: UnixNow() is the source's, so a gift that falls due during the pause is due.

#include "platform/core/Clock.h"

namespace jb {

class SuspendableClock final : public Clock {
 public:
  // `source` must outlive this clock.
  explicit SuspendableClock(const Clock& source) : source_(source) {}

  double Seconds() const override { return source_.Seconds() - StoppedSeconds(); }
  // Moves on by the time stood still, so that UnixNow() stays the source's wall time.
  double UnixTimeAtStart() const override { return source_.UnixTimeAtStart() + StoppedSeconds(); }

  // The frame loop, after reading the window's events: true while the game is in the background.
  // Calling it again with the same value changes nothing.
  void Suspend(bool suspended);
  bool suspended() const { return suspended_; }

 private:
  double StoppedSeconds() const { return stoppedTotal_ + (suspended_ ? source_.Seconds() - stoppedAt_ : 0.0); }

  const Clock& source_;
  bool suspended_ = false;
  double stoppedAt_ = 0;     // source seconds when the current stop began
  double stoppedTotal_ = 0;  // source seconds stood still in earlier stops
};

}  // namespace jb
