#pragma once
// ContentReader: one JSON object of a content file that knows where it sits, so every fault can be
// reported as `assets/content/fruits.json: fruits[3] ("Fresa"): field "mass": must be a number above 0`.
// A fault throws ContentFault; the loader catches the first one and returns nothing half-loaded.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace jb {

class ContentFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a number field must satisfy; the text goes into the message ("must be a number above 0").
// Above and AtLeast may take an upper bound too: Rule::Above(0).AtMost(1000).
struct NumberRule {
  enum class Kind { Any, Above, AtLeast, Between };
  Kind kind = Kind::Any;
  double low = 0, high = 0;
  double most = HUGE_VAL;  // the upper bound of Above and AtLeast; none while infinite

  static NumberRule AnyNumber() { return {}; }
  static NumberRule Above(double v) { return {Kind::Above, v, 0}; }
  static NumberRule AtLeast(double v) { return {Kind::AtLeast, v, 0}; }
  static NumberRule Between(double lo, double hi) { return {Kind::Between, lo, hi}; }
  NumberRule AtMost(double v) const {
    NumberRule r = *this;
    r.most = v;
    return r;
  }
  bool Accepts(double v) const;
  std::string Describe(bool whole) const;
};

class ContentReader {
 public:
  // The most entries any list of a content file may hold: far above what the game is tuned for, low enough
  // that no list makes loading, a menu or the scene's teardown crawl.
  static constexpr size_t kMaxListEntries = 1000;

  // `file` as shown in messages ("assets/content/fruits.json"); `entry` empty at the top of the file.
  ContentReader(const nlohmann::json& value, std::string file, std::string entry = {}, std::string label = {},
                std::string fieldPrefix = {});

  // Parses a whole file; text that is not JSON (a number too large for one included), whose top is not an
  // object, or that gives one key twice in an object, is a fault of the file.
  static nlohmann::json Parse(std::string_view text, const std::string& file);

  bool Has(std::string_view key) const;
  float Real(std::string_view key, NumberRule rule = {}) const;
  float RealOr(std::string_view key, float fallback, NumberRule rule = {}) const;
  int32_t Integer(std::string_view key, NumberRule rule = {}) const;
  int32_t IntegerOr(std::string_view key, int32_t fallback, NumberRule rule = {}) const;
  bool Boolean(std::string_view key) const;
  bool BooleanOr(std::string_view key, bool fallback) const;
  // A text that is not empty.
  std::string Text(std::string_view key) const;
  std::string TextOr(std::string_view key, std::string fallback) const;
  // A list of texts, none of them empty; `minimum` entries at least. Every list holds `maximum` at most.
  std::vector<std::string> Texts(std::string_view key, size_t minimum = 0, size_t maximum = kMaxListEntries) const;
  // A list of whole numbers, each meeting `rule`; `minimum` entries at least.
  std::vector<int32_t> Integers(std::string_view key, NumberRule rule = {}, size_t minimum = 0,
                                size_t maximum = kMaxListEntries) const;
  // "#rrggbb" or "#rrggbbaa".
  Color Colour(std::string_view key) const;
  // [x, y], each from -limit to limit.
  Vector2 Vector(std::string_view key, double limit) const;
  // [[x, y], ...]: a convex polygon of 3 to 8 points with some area, each coordinate from -limit to limit;
  // returned counter-clockwise.
  std::vector<Vector2> Outline(std::string_view key, double limit) const;

  // A nested object: its faults name the field path ("envelope.attack").
  ContentReader Object(std::string_view key) const;
  // A list of objects that are fields of this entry ("clips[1]...").
  std::vector<ContentReader> Objects(std::string_view key, size_t minimum = 0,
                                     size_t maximum = kMaxListEntries) const;
  // A list of entries: each is named in messages as `key[i]`, with its `labelField` text when it has one.
  std::vector<ContentReader> Entries(std::string_view key, std::string_view labelField, size_t minimum = 0,
                                     size_t maximum = kMaxListEntries) const;
  // One named entry at this level, such as "day1recipe" or "spawner".
  ContentReader Entry(std::string_view key, std::string_view labelField = {}) const;

  // "file: entry: field \"name\"": where a field of this entry is, for faults and warnings.
  std::string Locate(std::string_view field) const;
  // Throws the fault of a field of this entry; `field` is relative to this reader.
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
  // Throws a fault of the entry as a whole.
  [[noreturn]] void FailEntry(std::string_view problem) const;

  const std::string& file() const { return file_; }
  const nlohmann::json& value() const { return value_; }

 private:
  const nlohmann::json& Require(std::string_view key) const;
  std::string Where() const;
  std::string FieldName(std::string_view key) const { return fieldPrefix_ + std::string(key); }
  // Fails a list longer than `maximum`, naming what it holds.
  void Bound(std::string_view key, const nlohmann::json& list, size_t maximum, std::string_view what) const;

  const nlohmann::json& value_;
  std::string file_;
  std::string entry_;
  std::string label_;
  std::string fieldPrefix_;
};

}  // namespace jb
