#include "platform/render/SvgBounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace jb {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':'; }

// Whether a number starts at `at`: a digit, or a sign or point followed by one.
bool NumberStarts(std::string_view text, size_t at) {
  const char c = text[at];
  if (IsDigit(c)) return true;
  if (c != '-' && c != '+' && c != '.') return false;
  if (at + 1 >= text.size()) return false;
  if (IsDigit(text[at + 1])) return true;
  return c != '.' && text[at + 1] == '.' && at + 2 < text.size() && IsDigit(text[at + 2]);
}

// The number at `at` (strtod's syntax, on a bounded copy, since the text need not end in a zero); `end` is
// where it stops.
double NumberAt(std::string_view text, size_t at, size_t& end) {
  const std::string copy(text.substr(at, std::min<size_t>(64, text.size() - at)));
  char* stop = nullptr;
  const double value = std::strtod(copy.c_str(), &stop);
  end = at + static_cast<size_t>(std::max<std::ptrdiff_t>(1, stop - copy.c_str()));
  return value;
}

// The length of one period of the dash pattern whose value follows `at` ("stroke-dasharray" just read), as
// the rasteriser takes it: the values' sum, twice for an odd count; none for "none" or a pattern it ignores.
std::optional<double> DashPeriod(std::string_view text, size_t at) {
  while (at < text.size() && (IsSpace(text[at]) || text[at] == '=' || text[at] == ':' || text[at] == '"' ||
                              text[at] == '\''))
    ++at;
  double sum = 0;
  int count = 0;
  while (at < text.size()) {
    while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
    if (at >= text.size() || !NumberStarts(text, at)) break;
    size_t end = at;
    sum += std::fabs(NumberAt(text, at, end));
    ++count;
    at = end;
    while (at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '%')) ++at;
  }
  if (count == 0) return std::nullopt;
  if (count % 2 == 1) sum *= 2;
  if (!(sum > 1e-6)) return std::nullopt;  // the rasteriser draws such a stroke solid
  return sum;
}

}  // namespace

std::optional<std::string> SvgBounds::Check(std::string_view text) {
  std::ostringstream why;
  if (text.size() > kMaxBytes) {
    why << "holds " << text.size() << " bytes, above the " << kMaxBytes << " an SVG may have";
    return why.str();
  }
  int elements = 0, stops = 0;
  double minPeriod = HUGE_VAL;
  // What bounds the length of every path: how many numbers the file holds and the largest of them. A path's
  // segment, curve or arc is never longer than a few times the span its numbers allow.
  double numbers = 0, largest = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '<' && i + 1 < text.size() && IsNameStart(text[i + 1])) {
      ++elements;
      size_t end = i + 1;
      while (end < text.size() && !IsSpace(text[end]) && text[end] != '>' && text[end] != '/') ++end;
      std::string_view name = text.substr(i + 1, end - i - 1);
      if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
      if (name == "stop") ++stops;
      i = end;
      continue;
    }
    if (c == '#') {  // a colour or a reference: its digits are no coordinates
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '"' && text[i] != '\'' && text[i] != ';' &&
             text[i] != ')' && text[i] != '>')
        ++i;
      continue;
    }
    if (text.compare(i, 4, "http") == 0) {  // a namespace's address
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '"' && text[i] != '\'') ++i;
      continue;
    }
    static constexpr std::string_view kDash = "stroke-dasharray";
    if (c == 's' && text.compare(i, kDash.size(), kDash) == 0) {
      if (const std::optional<double> period = DashPeriod(text, i + kDash.size()))
        minPeriod = std::min(minPeriod, *period);
      i += kDash.size();
      continue;
    }
    if (NumberStarts(text, i)) {
      size_t end = i;
      const double value = NumberAt(text, i, end);
      numbers += 1;
      largest = std::max(largest, std::isfinite(value) ? std::fabs(value) : HUGE_VAL);
      i = end;
      continue;
    }
    ++i;
  }
  if (elements > kMaxElements) {
    why << "holds " << elements << " elements, above the " << kMaxElements << " an SVG may have";
    return why.str();
  }
  if (stops > kMaxGradientStops) {
    why << "holds " << stops << " gradient stops, above the " << kMaxGradientStops << " an SVG may have";
    return why.str();
  }
  if (minPeriod < HUGE_VAL) {
    const double lengthBound = numbers * 4 * largest;
    const double segments = lengthBound / minPeriod;
    if (!(segments <= kMaxDashSegments)) {
      why << "has a dash pattern of " << minPeriod << " on paths up to " << lengthBound
          << " long, which splits into more than the " << kMaxDashSegments << " dash segments an SVG may have";
      return why.str();
    }
  }
  return std::nullopt;
}

}  // namespace jb
