#pragma once
// Remembers a moment of the real-time clock (unaffected by the time scale) and answers the time since.

#include "platform/core/Time.h"

namespace jb {

class RealtimeStopwatch {
 public:
  RealtimeStopwatch() : start_(Time::realtimeSinceStartup()) {}
  void Reset() { start_ = Time::realtimeSinceStartup(); }
  float ElapsedSeconds() const { return Time::realtimeSinceStartup() - start_; }
  float ElapsedMilliseconds() const { return ElapsedSeconds() * 1000.0f; }

 private:
  float start_;
};

}  // namespace jb
