/*
 * Splits tagged text into runs of one colour and weight. Parse gathers characters in a pending
 * buffer and flushes it just before a tag changes the state; colours sit on a stack and bold is a
 * depth count, so tags can nest. Tags it can't apply stay in the text as written. StripTags goes
 * through Parse, so both agree on what a tag is.
 */
#include <cctype>
#include <optional>

#include "platform/render/TextStyle.h"

namespace jb {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa", optionally in double quotes.
std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  uint8_t bytes[4] = {0, 0, 0, 255};
  // i = 0 reads digits 1 and 2 into bytes[0], i = 2 the next pair; with six digits alpha stays
  // 255.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    const int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{baseColor};
  int boldDepth = 0;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    const Color c = colors.back();
    const bool bold = baseBold || boldDepth > 0;
    // Joins equal neighbours, so "a<b></b>c" yields one run "ac".
    if (!runs.empty() && runs.back().color == c && runs.back().bold == bold)
      runs.back().text += pending;
    else
      runs.push_back({pending, c, bold});
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag == "b") {
          flush();
          ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
          flush();
          --boldDepth;
        } else if (tag == "/color" && colors.size() > 1) {
          flush();
          colors.pop_back();
        } else if (tag.starts_with("color=")) {
          if (auto c = ParseHexColor(tag.substr(6))) {
            flush();
            colors.push_back(*c);
          } else {
            handled = false;
          }
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Takes a single character even after a rejected '<', so in "<<b>" the second '<' still opens
    // a tag.
    pending += text[i++];
  }
  flush();
  return runs;
}

std::string RichText::StripTags(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text, Color::black())) out += run.text;
  return out;
}

}  // namespace jb
