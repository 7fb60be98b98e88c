/*
 * Measures elapsed time on the steady clock, which changes to the wall clock can't move, and reads
 * the system clock at construction to place that start in Unix time.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace jb {
namespace {
int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

double SteppedClock::SystemUnixNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : startNanos_(SteadyNanos()), unixStart_(SteppedClock::SystemUnixNow()) {}

double SystemClock::Seconds() const { return static_cast<double>(SteadyNanos() - startNanos_) * 1e-9; }

}  // namespace jb
