// Moments kept as text: what is written reads back as the same moment, and a moment beyond what the count
// holds is written as its nearest end rather than wrapping into another time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "session/StoredMoment.h"

namespace jb {
namespace {

constexpr double kFirst = -62'135'596'800.0;  // 0001-01-01, the count's start
const double kLast = static_cast<double>(moment::kMaxTicks - moment::kTicksAtUnixEpoch) / moment::kTicksPerSecond;

TEST(StoredMoment, WritesAndReadsBack) {
  struct Case {
    const char* what;
    double written, read;
  } const cases[] = {
      {"a moment of today", 1'766'550'000.25, 1'766'550'000.25},
      {"the start of 1970", 0, 0},
      {"the count's last moment", kLast, kLast},
      {"a moment past the last one", kLast + 3600, kLast},
      {"a moment no count holds", 1e300, kLast},
      {"a moment before the year 1", kFirst - 3600, kFirst},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), kFirst},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = moment::Parse(moment::ToText(c.written));
    ASSERT_TRUE(read) << c.what;
    EXPECT_NEAR(*read, c.read, 1e-3) << c.what;
  }
}

TEST(StoredMoment, ReadsOnlyWholeNumbers) {
  EXPECT_EQ(moment::ToText(0), "-8602016068854775808") << "the local-time mark is set";
  for (const char* text : {"", "12a", " 12", "12 ", "1.5", "99999999999999999999"})
    EXPECT_FALSE(moment::Parse(text)) << "'" << text << "'";
}

// A headless run's clock runs far ahead of the wall clock: what it stores as now is held to the real moment, so
// the next game in that folder does not find its moments in the future; a run that moves its clock on purpose
// stores its own clock's moment.
TEST(StoredMoment, AHeadlessRunStoresNoMomentAheadOfTheRealClock) {
  SteppedClock ahead(SteppedClock::SystemUnixNow() + 30 * 24 * 3600.0);
  Time::Bind(&ahead);
  moment::CapAtSystemClock() = true;
  EXPECT_LE(moment::NowToStore(), SteppedClock::SystemUnixNow() + 1.0);
  moment::CapAtSystemClock() = false;
  EXPECT_DOUBLE_EQ(moment::NowToStore(), ahead.UnixNow());
  SteppedClock behind(1.0e9);
  Time::Bind(&behind);
  moment::CapAtSystemClock() = true;
  EXPECT_DOUBLE_EQ(moment::NowToStore(), behind.UnixNow()) << "a clock behind the real one is kept as it is";
  moment::CapAtSystemClock() = false;
  Time::Bind(nullptr);
}

}  // namespace
}  // namespace jb
