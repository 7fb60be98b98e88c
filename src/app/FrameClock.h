#pragma once
// FrameClock: a window run's clock as the game reads it: the source read once a frame (Latch), so every read
// within a frame gives the same time, as a replay's stepped clock does, and kept on a grid of 2^-20 s, so the
// steps a recording writes add up in the replay to exactly the times the sitting saw.

#include "platform/core/Clock.h"

namespace jb {

class FrameClock final : public Clock {
 public:
  // `source` must outlive this clock.
  explicit FrameClock(const Clock& source) : source_(source), unixStart_(source.UnixTimeAtStart()) {}

  double Seconds() const override { return seconds_; }
  double UnixTimeAtStart() const override { return unixStart_; }
  // The frame loop, once a frame before the frame runs.
  void Latch();

 private:
  const Clock& source_;
  double seconds_ = 0;
  double unixStart_;
};

}  // namespace jb
