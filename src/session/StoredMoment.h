#pragma once
// Moments kept in the store as text ("LastLogin", "VideoReward"): 100-nanosecond ticks since 0001-01-01 with
// the top bit set, the mark of a local time, written as a signed decimal number (so negative). The two top
// bits carry the kind and are not part of the count.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"

namespace jb::moment {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
inline constexpr uint64_t kLocalKindBit = 0x8000'0000'0000'0000ull;
inline constexpr uint64_t kKindMask = 0xC000'0000'0000'0000ull;
// The last count the 62 bits below the kind can hold (the year 14,614).
inline constexpr int64_t kMaxTicks = static_cast<int64_t>(~kKindMask);

// The stored text of a moment given in seconds since 1970. A moment outside what the count holds is written
// as its nearest end: past the last one the count would carry into the kind bits and read back as the year 1.
inline std::string ToText(double unixSeconds) {
  const double offset = std::round(unixSeconds * kTicksPerSecond);
  int64_t ticks;
  if (!(offset > -static_cast<double>(kTicksAtUnixEpoch)))  // not a number too
    ticks = 0;
  else if (offset >= static_cast<double>(kMaxTicks - kTicksAtUnixEpoch))
    ticks = kMaxTicks;
  else
    ticks = kTicksAtUnixEpoch + static_cast<int64_t>(offset);
  return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalKindBit));
}

// The moment in seconds since 1970, or none when the text is not such a number.
inline std::optional<double> Parse(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int64_t binary = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, binary);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & ~kKindMask);
  return static_cast<double>(ticks - kTicksAtUnixEpoch) / kTicksPerSecond;
}

// A headless run steps a clock of its own far faster than the wall clock; a moment it stores must not lie ahead
// of the real one, or the next game in that data folder would find its gift and video moments in the future.
// A run that moves its clock on purpose (sittings hours apart) in a data folder of its own turns this off.
inline bool& CapAtSystemClock() {
  static bool cap = false;
  return cap;
}

// The moment to store as "now": the game's clock, held to the system clock's in a headless run.
inline double NowToStore() {
  const double now = Time::UtcUnixNow();
  if (!CapAtSystemClock()) return now;
  const double real = SteppedClock::SystemUnixNow();
  return now < real ? now : real;
}

}  // namespace jb::moment
