#pragma once
// The one source of time. Real runs read the system clock; headless runs and tests step a simulated one,
// so a run with the same seed and the same frames is the same game.

#include <cstdint>

namespace jb {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started; never goes back.
  virtual double Seconds() const = 0;
  // The wall-clock moment the clock started, in seconds since 1970-01-01 UTC.
  virtual double UnixTimeAtStart() const = 0;
  double UnixNow() const { return UnixTimeAtStart() + Seconds(); }
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double Seconds() const override;
  double UnixTimeAtStart() const override { return unixStart_; }

 private:
  int64_t startNanos_;
  double unixStart_;
};

// Advances only when told: headless runs step it by 1/60 s per frame, tests by whatever they need.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(double unixStart = SystemUnixNow()) : unixStart_(unixStart) {}
  double Seconds() const override { return seconds_; }
  double UnixTimeAtStart() const override { return unixStart_; }
  void Advance(double seconds) { seconds_ += seconds; }
  void SetUnixTimeAtStart(double unixStart) { unixStart_ = unixStart; }

  static double SystemUnixNow();

 private:
  double seconds_ = 0;
  double unixStart_;
};

}  // namespace jb
