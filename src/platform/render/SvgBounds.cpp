#include "platform/render/SvgBounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace jb {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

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

// The length of the transform function's name starting at `at`, or 0.
size_t TransformWord(std::string_view text, size_t at) {
  for (std::string_view word : {"matrix", "translate", "scale", "rotate", "skewX", "skewY"})
    if (text.compare(at, word.size(), word) == 0) return word.size();
  return 0;
}

// What the image library's own reader sees as elements: the text from each '<' to the next '>', quotes or
// not; a name up to the first space, compared whole ("<stop/>" is no stop to it); "<!..." and "<?..." skipped.
// Counting as it counts is what makes the bounds below hold for what it draws.
struct Elements {
  int count = 0;
  int stops = 0;
  int svgs = 0;
  bool lonelyStop = false;  // a gradient of one stop when a shape may use it: its rasteriser reads past the end
  bool badAttributes = false;  // an attribute given twice in one element, or not written name="value"
};

// Whether the attributes after an element's name are each written name="value" (or 'value'), none twice. The
// image library takes a second transform on top of the first and reads broken lists from memory it never set.
bool AttributesWellFormed(std::string_view attributes) {
  std::vector<std::string_view> seen;
  size_t at = 0;
  for (;;) {
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    if (at >= attributes.size() || attributes[at] == '/') return true;
    const size_t nameStart = at;
    while (at < attributes.size() && !IsSpace(attributes[at]) && attributes[at] != '=') ++at;
    const std::string_view name = attributes.substr(nameStart, at - nameStart);
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    if (name.empty() || at >= attributes.size() || attributes[at] != '=') return false;
    ++at;
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    if (at >= attributes.size() || (attributes[at] != '"' && attributes[at] != '\'')) return false;
    const size_t end = attributes.find(attributes[at], at + 1);
    if (end == std::string_view::npos) return false;
    for (std::string_view other : seen)
      if (other == name) return false;
    seen.push_back(name);
    at = end + 1;
  }
}

Elements ReadElements(std::string_view text) {
  Elements e;
  std::vector<int> gradientStops;  // each stop belongs to the gradient started last, wherever it stands
  size_t at = 0;
  for (;;) {
    const size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(open + 1, close - open - 1);
    at = close + 1;
    while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
    if (tag.empty() || tag.front() == '/' || tag.front() == '?' || tag.front() == '!') continue;
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) ++nameEnd;
    const std::string_view name = tag.substr(0, nameEnd);
    ++e.count;
    if (!AttributesWellFormed(tag.substr(nameEnd))) e.badAttributes = true;
    if (name == "svg") ++e.svgs;
    if (name == "stop") {
      ++e.stops;
      if (!gradientStops.empty()) ++gradientStops.back();
      continue;
    }
    // A shape takes its gradient's colours as they stand when the shape is read, so no element may come while
    // the gradient being filled has only one stop.
    if (!gradientStops.empty() && gradientStops.back() == 1) e.lonelyStop = true;
    if (name == "linearGradient" || name == "radialGradient") gradientStops.push_back(0);
  }
  if (!gradientStops.empty() && gradientStops.back() == 1) e.lonelyStop = true;
  return e;
}

}  // namespace

std::optional<std::string> SvgBounds::Check(std::string_view text) {
  std::ostringstream why;
  if (text.size() > kMaxBytes) {
    why << "holds " << text.size() << " bytes, above the " << kMaxBytes << " an SVG may have";
    return why.str();
  }
  const Elements elements = ReadElements(text);
  if (elements.count > kMaxElements) {
    why << "holds " << elements.count << " elements, above the " << kMaxElements << " an SVG may have";
    return why.str();
  }
  if (elements.stops > kMaxGradientStops) {
    why << "holds " << elements.stops << " gradient stops, above the " << kMaxGradientStops << " an SVG may have";
    return why.str();
  }
  // Each <svg> sets the picture's size again: the one the size was read from must be the only one.
  if (elements.svgs > 1) return std::string("holds more than one <svg> element");
  if (elements.lonelyStop) return std::string("has a gradient of a single stop, which the image library misreads");
  if (elements.badAttributes)
    return std::string("has an attribute given twice in one element, or one not written name=\"value\"");
  double minPeriod = HUGE_VAL;
  // What bounds the length of every path: how many numbers the file holds and the largest of them. A path's
  // segment, curve or arc is never longer than a few times the span its numbers allow.
  double numbers = 0, largest = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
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
    // The image library reads a transform's numbers without checking there are any, and draws with what it
    // finds in memory instead: every transform word must open its list of numbers.
    if (const size_t word = TransformWord(text, i)) {
      size_t at = i + word;
      while (at < text.size() && IsSpace(text[at])) ++at;
      if (at >= text.size() || text[at] != '(') return std::string("has a transform without its numbers");
      ++at;
      // Its list must close, and hold as many numbers as the word takes.
      int count = 0;
      for (;;) {
        while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
        if (at < text.size() && text[at] == ')') break;
        if (at >= text.size() || !NumberStarts(text, at) || ++count > 6)
          return std::string("has a transform without its numbers");
        size_t end = at;
        const double value = NumberAt(text, at, end);
        if (end <= at) return std::string("has a transform without its numbers");
        numbers += 1;  // a transform's numbers are bounded as every other number is
        largest = std::max(largest, std::isfinite(value) ? std::fabs(value) : HUGE_VAL);
        at = end;
      }
      const std::string_view name = text.substr(i, word);
      const bool fits = name == "matrix" ? count == 6
                        : name == "rotate" ? (count == 1 || count == 3)
                        : (name == "translate" || name == "scale") ? (count == 1 || count == 2)
                                                                   : count == 1;
      if (!fits) return std::string("has a transform without its numbers");
      i = at + 1;  // past the list's ')'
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
  if (!(largest <= kMaxNumber)) {
    why << "holds a number of " << largest << ", above the " << kMaxNumber << " an SVG may have";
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
