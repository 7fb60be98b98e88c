#include "content/ContentReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iomanip>
#include <memory>
#include <set>
#include <sstream>

namespace jb {

using nlohmann::json;

namespace {
// Twelve significant digits without a fixed count of decimals, so 0.5 prints as 0.5 and a bound in
// a message reads as it would be written in JSON.
std::string Number(double v) {
  std::ostringstream out;
  out << std::setprecision(12) << v;  // 1000000, not 1e+06
  return out.str();
}

// Words for the "not ..." half of a message. Integers, unsigned integers and floats are separate
// types in the JSON library; the default joins them as one.
std::string TypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}

// Takes either letter case; -1 marks a character that is no hex digit, which Colour tests for
// before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// NaN and infinity fail whatever the kind, and `most` caps each kind on top of its own bounds. An
// infinite `most` means no cap, since no finite v exceeds it. Above excludes its bound while
// AtLeast and Between include theirs: with low 0, a value of 0 fails Above and passes AtLeast.
bool NumberRule::Accepts(double v) const {
  if (!std::isfinite(v) || v > most) return false;
  switch (kind) {
    case Kind::Any: return true;
    case Kind::Above: return v > low;
    case Kind::AtLeast: return v >= low;
    case Kind::Between: return v >= low && v <= high;
  }
  // Reached just when kind holds none of the named values; such a rule accepts nothing.
  return false;
}

// The wording has to follow Accepts, since this text is what tells the writer of the content which
// values pass. A whole-number rule AtLeast 1 with most 99 reads "must be a whole number of at
// least 1 and at most 99".
std::string NumberRule::Describe(bool whole) const {
  const std::string noun = whole ? "must be a whole number" : "must be a number";
  const std::string upTo = std::isfinite(most) ? " and at most " + Number(most) : std::string();
  switch (kind) {
    case Kind::Any: return std::isfinite(most) ? noun + " of at most " + Number(most) : noun;
    case Kind::Above: return noun + " above " + Number(low) + upTo;
    case Kind::AtLeast: return noun + " of at least " + Number(low) + upTo;
    case Kind::Between: return noun + " from " + Number(low) + " to " + Number(high);
  }
  return noun;
}

// The strings serve messages alone: entry is the path of the record, label a readable name shown
// after it, and fieldPrefix the dotted path from the record down to a nested object.
ContentReader::ContentReader(const json& value, std::string file, std::string entry, std::string label,
                             std::string fieldPrefix)
    : value_(value),
      file_(std::move(file)),
      entry_(std::move(entry)),
      label_(std::move(label)),
      fieldPrefix_(std::move(fieldPrefix)) {}

namespace {

// Where the parser is, as the loader names places ("fruits[3].mass"), so a key given twice can be shown.
class KeyWatch {
 public:
  explicit KeyWatch(const std::string& file) : file_(file) {}

  // Where the parser was when it stopped: the place of the value it was reading ("" at the top).
  std::string Here() const { return Place(frames_.size()); }

  // Called by the parser for each event. Returning true keeps every value, so a discarded document
  // in Parse can mean nothing but a failed parse.
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: Open(false); break;
      case json::parse_event_t::array_start: Open(true); break;
      case json::parse_event_t::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        // The check has to happen during parsing: the finished JSON object holds one value per
        // key, and the repeat would be lost. The place leaves out the innermost frame, so it names
        // the object that holds the key: a second "mass" gives "fruits[3]: the key "mass" is given
        // twice".
        if (!top.keys.insert(top.key).second)
          throw ContentFault(file_ + ": " + (frames_.size() > 1 ? Place(frames_.size() - 1) + ": " : std::string()) +
                             "the key \"" + top.key + "\" is given twice");
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        // The closed object or list was itself a value of its parent, so after the pop the parent
        // moves on as it does after a plain value.
        frames_.pop_back();
        Advance();
        break;
      case json::parse_event_t::value: Advance(); break;
    }
    return true;
  }

 private:
  // One open object or list. Lists use index; objects use key, the one read last, and keys, those
  // seen so far.
  struct Frame {
    bool isList = false;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  void Open(bool isList) {
    Frame frame;
    frame.isList = isList;
    frames_.push_back(std::move(frame));
  }
  // Index counts finished elements, so it is the position of the one being read: after three
  // elements it is 3. Objects need no step, as their next key event sets the place. The stack is
  // empty once the top value ends.
  void Advance() {
    if (!frames_.empty() && frames_.back().isList) ++frames_.back().index;
  }
  // The path of the value held by the first `count` frames.
  std::string Place(size_t count) const {
    // Frames run from the outermost in: key "fruits", index 3, key "mass" join to
    // "fruits[3].mass". The dot is left out before the first key.
    std::string place;
    for (size_t i = 0; i < count; ++i) {
      const Frame& f = frames_[i];
      if (f.isList) place += "[" + std::to_string(f.index) + "]";
      else place += (place.empty() ? "" : ".") + f.key;
    }
    return place;
  }

  // A reference is enough because the watch lives no longer than the call to Parse that was given
  // the string.
  const std::string& file_;
  std::vector<Frame> frames_;
};

// The tail of a parse message, left out when the fault lies at the top.
std::string In(const std::string& place) { return place.empty() ? std::string() : ", in " + place; }

}  // namespace

json ContentReader::Parse(std::string_view text, const std::string& file) {
  // The parser copies its callback: the watch is shared so its place can be read after a failure.
  auto watch = std::make_shared<KeyWatch>(file);
  // Turning exceptions off silences the parser's own errors alone; a ContentFault thrown by the
  // watch for a repeated key still passes straight out to the caller.
  json doc = json::parse(
      text.begin(), text.end(), [watch](int depth, json::parse_event_t event, json& parsed) {
        return (*watch)(depth, event, parsed);
      },
      /*allow_exceptions=*/false);
  // The place is taken from the first run because the second one has no watch. The specific
  // exception types must be caught before json::exception, their base, or their own messages would
  // never be used.
  if (doc.is_discarded()) {
    const std::string place = watch->Here();
    // Parse again with exceptions only to learn what went wrong.
    try {
      const json again = json::parse(text.begin(), text.end());
      (void)again;
    } catch (const json::parse_error& e) {
      throw ContentFault(file + ": not valid JSON (byte " + std::to_string(e.byte) + In(place) + ")");
    } catch (const json::out_of_range&) {
      throw ContentFault(file + ": not valid JSON (a number too large to hold" + In(place) + ")");
    } catch (const json::exception& e) {
      throw ContentFault(file + ": not valid JSON (" + e.what() + In(place) + ")");
    }
    // Covers the case where the second run throws nothing, so that a discarded document is never
    // returned.
    throw ContentFault(file + ": not valid JSON" + In(place));
  }
  if (!doc.is_object()) throw ContentFault(file + ": must hold a JSON object at the top, not " + TypeName(doc));
  return doc;
}

// Gives "file: fruits[3] ("plum")"; the label part needs a label, and a reader at the top of a
// file has no entry and gives the file name alone.
std::string ContentReader::Where() const {
  std::string where = file_;
  if (!entry_.empty()) {
    where += ": " + entry_;
    if (!label_.empty()) where += " (\"" + label_ + "\")";
  }
  return where;
}

std::string ContentReader::Locate(std::string_view field) const {
  return Where() + ": field \"" + FieldName(field) + "\"";
}

// Does not return. The getters rely on this: the lines after a failed check may assume that the
// check held.
void ContentReader::Fail(std::string_view field, std::string_view problem) const {
  throw ContentFault(Locate(field) + ": " + std::string(problem));
}

void ContentReader::FailEntry(std::string_view problem) const {
  if (!fieldPrefix_.empty()) {
    // A nested object: its fault belongs to the field that holds it.
    std::string holder = fieldPrefix_.substr(0, fieldPrefix_.size() - 1);
    // Object and Objects end the prefix with a dot, which is cut off here: "cut." is reported as
    // field "cut".
    throw ContentFault(Where() + ": field \"" + holder + "\": " + std::string(problem));
  }
  throw ContentFault(Where() + ": " + std::string(problem));
}

// A key whose value is null counts as present, so the Or getters report it as a fault and don't
// use the fallback.
bool ContentReader::Has(std::string_view key) const { return value_.is_object() && value_.contains(key); }

// The object test comes first because find on any other type just gives end(), and the fault would
// be reported as a missing key.
const json& ContentReader::Require(std::string_view key) const {
  if (!value_.is_object()) FailEntry("must be an object, not " + TypeName(value_));
  auto it = value_.find(key);
  if (it == value_.end()) Fail(key, "is missing");
  return *it;
}

// Whole numbers are accepted too, so 3 reads as 3.0. The type test must come first, since
// get<double>() throws the library's own exception on a value that is not a number.
float ContentReader::Real(std::string_view key, NumberRule rule) const {
  const json& v = Require(key);
  // A value beyond the range of a float would turn into infinity on the way in.
  if (!v.is_number() || !rule.Accepts(v.get<double>()) || std::fabs(v.get<double>()) > FLT_MAX)
    Fail(key, rule.Describe(false));
  return v.get<float>();
}

// The rule applies to a value in the file, not to the fallback, which is returned unchecked.
float ContentReader::RealOr(std::string_view key, float fallback, NumberRule rule) const {
  return Has(key) ? Real(key, rule) : fallback;
}

// A number written 3.0 is a float to the parser and is refused. The range is tested as a double
// before narrowing, because the conversion to int32_t does not check: 3000000000 would come out as
// a different number.
int32_t ContentReader::Integer(std::string_view key, NumberRule rule) const {
  const json& v = Require(key);
  if (!v.is_number_integer() || !rule.Accepts(v.get<double>()) || v.get<double>() > 2147483647.0 ||
      v.get<double>() < -2147483648.0)
    Fail(key, rule.Describe(true));
  return v.get<int32_t>();
}

int32_t ContentReader::IntegerOr(std::string_view key, int32_t fallback, NumberRule rule) const {
  return Has(key) ? Integer(key, rule) : fallback;
}

bool ContentReader::Boolean(std::string_view key) const {
  const json& v = Require(key);
  if (!v.is_boolean()) Fail(key, "must be true or false");
  return v.get<bool>();
}

bool ContentReader::BooleanOr(std::string_view key, bool fallback) const {
  return Has(key) ? Boolean(key) : fallback;
}

std::string ContentReader::Text(std::string_view key) const {
  const json& v = Require(key);
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(key, "must be a text that is not empty");
  return v.get<std::string>();
}

std::string ContentReader::TextOr(std::string_view key, std::string fallback) const {
  return Has(key) ? Text(key) : fallback;
}

void ContentReader::Bound(std::string_view key, const json& list, size_t maximum, std::string_view what) const {
  if (list.size() > maximum)
    Fail(key, "must be a list of at most " + std::to_string(maximum) + " " + std::string(what) + ", not " +
                  std::to_string(list.size()));
}

std::vector<std::string> ContentReader::Texts(std::string_view key, size_t minimum, size_t maximum) const {
  const json& v = Require(key);
  const std::string rule = minimum > 0 ? "must be a list of at least " + std::to_string(minimum) + " texts" : "must be a list of texts";
  if (!v.is_array() || v.size() < minimum) Fail(key, rule);
  Bound(key, v, maximum, "texts");
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string() || v[i].get_ref<const std::string&>().empty())
      Fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a text that is not empty");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

std::vector<int32_t> ContentReader::Integers(std::string_view key, NumberRule rule, size_t minimum,
                                             size_t maximum) const {
  const json& v = Require(key);
  const std::string list = minimum > 0 ? "must be a list of at least " + std::to_string(minimum) + " whole numbers"
                                       : "must be a list of whole numbers";
  if (!v.is_array() || v.size() < minimum) Fail(key, list);
  Bound(key, v, maximum, "whole numbers");
  std::vector<int32_t> out;
  for (size_t i = 0; i < v.size(); ++i) {
    const json& n = v[i];
    if (!n.is_number_integer() || !rule.Accepts(n.get<double>()) || n.get<double>() > 2147483647.0 ||
        n.get<double>() < -2147483648.0)
      Fail(std::string(key) + "[" + std::to_string(i) + "]", rule.Describe(true));
    out.push_back(n.get<int32_t>());
  }
  return out;
}

Color ContentReader::Colour(std::string_view key) const {
  const json& v = Require(key);
  const char* rule = "must be a colour written \"#rrggbb\" or \"#rrggbbaa\"";
  if (!v.is_string()) Fail(key, rule);
  const std::string& s = v.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(key, rule);
  // Alpha starts at 255, so the six-digit form is opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  // Steps over pairs of digits after the '#'. The length test above makes their count even, so s[i
  // + 2] stays inside the text. "#ff8000" fills bytes 0 to 2 with 255, 128 and 0; a fourth pair
  // overwrites alpha.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) Fail(key, rule);
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

namespace {
// Both coordinates of [x, y], each a number from -limit to limit.
bool IsPoint(const json& p, double limit) {
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
  const double x = p[0].get<double>(), y = p[1].get<double>();
  return std::fabs(x) <= limit && std::fabs(y) <= limit;  // false for NaN too
}
}  // namespace

Vector2 ContentReader::Vector(std::string_view key, double limit) const {
  const json& v = Require(key);
  if (!IsPoint(v, limit)) Fail(key, "must be a point [x, y] with each number from -" + Number(limit) + " to " + Number(limit));
  return {v[0].get<float>(), v[1].get<float>()};
}

std::vector<Vector2> ContentReader::Outline(std::string_view key, double limit) const {
  const json& v = Require(key);
  const std::string rule =
      "must be a list of 3 to 8 points [x, y] with each number from -" + Number(limit) + " to " + Number(limit);
  if (!v.is_array() || v.size() < 3 || v.size() > 8) Fail(key, rule);
  std::vector<Vector2> points;
  for (const auto& p : v) {
    if (!IsPoint(p, limit)) Fail(key, rule);
    points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  // Physics colliders and the cutting kit both need a convex outline that encloses some area.
  float area2 = 0;
  int turnSign = 0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    // The indices wrap, so the corners at the end and start of the list are tested as well.
    const Vector2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    area2 += Vector2::Cross(a, b);
    const float turn = Vector2::Cross(b - a, c - b);
    // A nearly straight corner or a repeated point has no clear turning direction and is left out
    // of the comparison. If that holds for all corners, as with points on one line, the area test
    // below refuses the outline.
    if (std::fabs(turn) < 1e-6f) continue;
    const int sign = turn > 0 ? 1 : -1;
    if (turnSign != 0 && sign != turnSign) Fail(key, "must be a convex outline");
    turnSign = sign;
  }
  if (std::fabs(area2) < 1e-4f) Fail(key, "must enclose some area");
  // Callers get the points in one winding, with positive signed area, whichever way the file lists
  // them.
  if (area2 < 0) std::reverse(points.begin(), points.end());
  return points;
}

// The child keeps this reader's entry and label and extends the field prefix, so a fault inside
// reads as field "outer.inner" of the same record.
ContentReader ContentReader::Object(std::string_view key) const {
  const json& v = Require(key);
  if (!v.is_object()) Fail(key, "must be an object, not " + TypeName(v));
  return ContentReader(v, file_, entry_, label_, FieldName(key) + ".");
}

std::vector<ContentReader> ContentReader::Objects(std::string_view key, size_t minimum, size_t maximum) const {
  const json& v = Require(key);
  if (!v.is_array() || v.size() < minimum)
    Fail(key, minimum > 0 ? "must be a list of at least " + std::to_string(minimum) + " objects" : "must be a list");
  Bound(key, v, maximum, "objects");
  std::vector<ContentReader> out;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string field = FieldName(key) + "[" + std::to_string(i) + "]";
    if (!v[i].is_object()) throw ContentFault(Where() + ": field \"" + field + "\": must be an object, not " + TypeName(v[i]));
    out.emplace_back(v[i], file_, entry_, label_, field + ".");
  }
  return out;
}

std::vector<ContentReader> ContentReader::Entries(std::string_view key, std::string_view labelField,
                                                  size_t minimum, size_t maximum) const {
  const json& v = Require(key);
  if (!v.is_array() || v.size() < minimum)
    Fail(key, minimum > 0 ? "must be a list of at least " + std::to_string(minimum) + " entries" : "must be a list");
  Bound(key, v, maximum, "entries");
  std::vector<ContentReader> out;
  const std::string base = (entry_.empty() ? std::string() : entry_ + ".") + std::string(key);
  for (size_t i = 0; i < v.size(); ++i) {
    const json& item = v[i];
    std::string label;
    if (!labelField.empty() && item.is_object()) {
      auto it = item.find(labelField);
      if (it != item.end() && it->is_string()) label = it->get<std::string>();
    }
    out.emplace_back(item, file_, base + "[" + std::to_string(i) + "]", label);
    if (!item.is_object()) out.back().FailEntry("must be an object, not " + TypeName(item));
  }
  return out;
}

// The single-value form of Entries: the same path and label handling, without an index.
ContentReader ContentReader::Entry(std::string_view key, std::string_view labelField) const {
  const json& v = Require(key);
  std::string label;
  if (!labelField.empty() && v.is_object()) {
    auto it = v.find(labelField);
    if (it != v.end() && it->is_string()) label = it->get<std::string>();
  }
  ContentReader reader(v, file_, (entry_.empty() ? std::string() : entry_ + ".") + std::string(key), label);
  if (!v.is_object()) reader.FailEntry("must be an object, not " + TypeName(v));
  return reader;
}

}  // namespace jb
