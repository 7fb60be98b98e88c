// The web build writes and reads floats through printf and strtod, for want of floating-point to_chars and
// from_chars; here both ways run side by side, so a difference shows before it reaches a page.

#include "platform/core/Charconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace jb {
namespace {

std::string ByPrintf(float v) {
  char buffer[32];
  const auto [end, ec] = charconv::ShortestByPrintf(buffer, buffer + sizeof buffer, v);
  return ec == std::errc{} ? std::string(buffer, end) : "<error>";
}

std::string ByCharconv(float v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc{} ? std::string(buffer, end) : "<error>";
}

TEST(Charconv, PrintfWritesTheShortestTextThatReadsBackAsToCharsDoes) {
  // Money, prices, ratings, timings: what the game writes into texts and analytics.
  for (float v : {0.0f, 1.0f, -1.0f, 2.75f, 37.75f, 0.1f, 0.34f, 1.0f / 3.0f, 12345.678f, 100.0f, 1e-3f, 5e-7f, 1e10f, 120.0f, 0.000123f,
                  123456789.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min()}) {
    const std::string text = ByPrintf(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    EXPECT_EQ(text, ByCharconv(v)) << v;
  }
}

TEST(Charconv, PrintfReportsABufferTooSmall) {
  char buffer[3];
  const auto result = charconv::ShortestByPrintf(buffer, buffer + sizeof buffer, 1.0f / 3.0f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(Charconv, StrtodAcceptsAndRefusesWhatFromCharsDoes) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case c : {Case{"0", true}, {"0.5", true}, {"-2.25", true}, {".5", true}, {"1e3", true},
                       {"", false}, {"+1", false}, {" 1", false}, {"1 ", false}, {"0x10", false}, {"1.5abc", false},
                       {"abc", false}}) {
    float strtod = -99, fromChars = -99;
    EXPECT_EQ(charconv::ParseByStrtod(c.text, strtod), c.accepted) << '"' << c.text << '"';
    const std::string text = c.text;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), fromChars);
    EXPECT_EQ(ec == std::errc{} && ptr == text.data() + text.size(), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(strtod, fromChars) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace jb
