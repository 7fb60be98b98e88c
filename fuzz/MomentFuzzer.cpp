// Fuzzes the stored-moment parser ("LastLogin", "VideoReward") with any text: it must not crash, a moment it
// reads is finite, and writing it back gives a text that reads as the same moment.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "session/StoredMoment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jb::fuzz::Expect;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> moment = jb::moment::Parse(text);
  if (!moment) return 0;
  Expect(std::isfinite(*moment), "a stored moment reads as a finite time");
  const std::optional<double> again = jb::moment::Parse(jb::moment::ToText(*moment));
  Expect(again.has_value(), "a moment written back reads again");
  // The ticks are counted in a double on the way: a few microseconds of rounding at most.
  Expect(std::fabs(*again - *moment) < 1e-3, "a moment written back reads as the same moment");
  return 0;
}
