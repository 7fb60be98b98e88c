#include "session/StoredProgress.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

// What a key holds, whichever of the store's three types it was written as. The store answers a read of
// another type with the caller's default, so two reads with different defaults tell whether that type is there.
struct Stored {
  enum class Kind { Absent, Int, Real, Text } kind = Kind::Absent;
  double number = 0;  // the int or real; the text's number when it reads as one
  bool isNumber = false;
  std::string text;
};

Stored Look(std::string_view key) {
  Stored s;
  if (!Prefs::HasKey(key)) return s;
  if (const int32_t v = Prefs::GetInt(key, 0); v != 0 || Prefs::GetInt(key, 1) == 0) {
    s.kind = Stored::Kind::Int;
    s.number = v;
    s.isNumber = true;
    return s;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (const float v = Prefs::GetFloat(key, nan); !std::isnan(v) || std::isnan(Prefs::GetFloat(key, 0))) {
    s.kind = Stored::Kind::Real;
    s.number = v;
    s.isNumber = true;
    return s;
  }
  s.kind = Stored::Kind::Text;
  s.text = Prefs::GetString(key);
  // The whole text must be a number ("5", "5.0", "-1e3"); leading or trailing spaces are allowed.
  const size_t first = s.text.find_first_not_of(" \t");
  const size_t last = s.text.find_last_not_of(" \t");
  if (first != std::string::npos) {
    // strtod rather than from_chars: the browser build's library has no from_chars for reals.
    const std::string digits = s.text.substr(first, last + 1 - first);
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str() + digits.size()) {
      s.number = v;
      s.isNumber = true;
    }
  }
  return s;
}

const char* KindName(Stored::Kind kind) {
  switch (kind) {
    case Stored::Kind::Int: return "integer";
    case Stored::Kind::Real: return "real";
    case Stored::Kind::Text: return "text";
    case Stored::Kind::Absent: break;
  }
  return "nothing";
}

std::string Shown(const Stored& s) {
  if (s.kind == Stored::Kind::Text) return "'" + s.text + "'";
  std::string out = std::to_string(s.number);
  if (s.kind == Stored::Kind::Int) out = std::to_string(static_cast<int64_t>(s.number));
  return out;
}

}  // namespace

int32_t StoredProgress::ReadInt(std::string_view key, int32_t fallback, int32_t low, int32_t high, bool quiet) {
  const Stored s = Look(key);
  if (s.kind == Stored::Kind::Absent) return fallback;
  if (!s.isNumber || !std::isfinite(s.number)) {
    if (!quiet) Log::Warning("the stored \"", key, "\" ", Shown(s), " is not a number; playing on ", fallback);
    return fallback;
  }
  const double nearest = std::clamp(std::round(s.number), static_cast<double>(low), static_cast<double>(high));
  const auto kept = static_cast<int32_t>(nearest);
  if (quiet) return kept;
  if (nearest != s.number)
    Log::Warning("the stored \"", key, "\" ", Shown(s), " (", KindName(s.kind), ") is not a whole number from ", low,
                 " to ", high, "; playing on ", kept);
  else if (s.kind != Stored::Kind::Int)
    Log::Debug("the stored \"", key, "\" was kept as a ", KindName(s.kind), "; read as ", kept);
  return kept;
}

float StoredProgress::ReadReal(std::string_view key, float fallback, float low, float high, bool quiet) {
  const Stored s = Look(key);
  if (s.kind == Stored::Kind::Absent) return fallback;
  if (!s.isNumber || !std::isfinite(s.number)) {
    if (!quiet) Log::Warning("the stored \"", key, "\" ", Shown(s), " is not a finite number; playing on ", fallback);
    return fallback;
  }
  const double nearest = std::clamp(s.number, static_cast<double>(low), static_cast<double>(high));
  const auto kept = static_cast<float>(nearest);
  if (nearest != s.number && !quiet)
    Log::Warning("the stored \"", key, "\" ", Shown(s), " is outside ", low, " to ", high, "; playing on ", kept);
  return kept;
}

namespace {

// A whole number of at most nine digits, nothing else: "3", not "3.0", "+3", " 3" or "".
std::optional<int32_t> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::map<int32_t, int32_t> StoredProgress::ParseBestRows(std::string_view text, int32_t lastDay, bool quiet) {
  std::map<int32_t, int32_t> rows;
  // A long damaged text is not copied whole into the log: the first few entries dropped are named.
  constexpr size_t kNamed = 5;
  std::vector<std::string> named;
  size_t dropped = 0;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = std::min(text.find(';', from), text.size());
    const std::string_view entry = text.substr(from, end - from);
    from = end + 1;
    if (entry.empty()) continue;  // "3:100;" and an empty key hold no damaged entry
    const size_t colon = entry.find(':');
    const std::optional<int32_t> day = colon == std::string_view::npos ? std::nullopt : WholeNumber(entry.substr(0, colon));
    const std::optional<int32_t> percent =
        colon == std::string_view::npos ? std::nullopt : WholeNumber(entry.substr(colon + 1));
    if (!day || !percent || *day < kFirstReplayDay || *day > lastDay || *percent > 100 || rows.count(*day) > 0) {
      if (named.size() < kNamed) named.emplace_back(entry.substr(0, 40));
      ++dropped;
      continue;
    }
    rows[*day] = *percent;
  }
  if (dropped > 0 && !quiet) {
    std::string shown;
    for (size_t i = 0; i < named.size(); ++i) shown += (i ? ", '" : "'") + named[i] + "'";
    if (dropped > named.size()) shown += " and " + std::to_string(dropped - named.size()) + " more";
    Log::Warning("the stored \"BestRows\" has ", dropped, " entr", dropped == 1 ? "y" : "ies",
                 " that are not day:percent for days ", kFirstReplayDay, " to ", lastDay, " (", shown,
                 "); playing on without them");
  }
  return rows;
}

std::string StoredProgress::BestRowsText(const std::map<int32_t, int32_t>& rows) {
  std::string text;
  for (const auto& [day, percent] : rows) {
    if (!text.empty()) text += ';';
    text += std::to_string(day) + ':' + std::to_string(percent);
  }
  return text;
}

int32_t StoredProgress::RowPercent(float rating) {
  if (!std::isfinite(rating)) return 0;
  return static_cast<int32_t>(std::lround(std::clamp(rating, 0.0f, 1.0f) * 100.0f));
}

StoredProgress StoredProgress::Read(bool quiet) {
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  StoredProgress p;
  p.day = ReadInt("Day", p.day, 0, kMaxDay, quiet);
  p.money = ReadReal("Money", p.money, 0, kMaxMoney, quiet);
  p.reputation = ReadReal("Reputation", p.reputation, 0, kMaxReputation, quiet);
  p.orderCount = ReadInt("OrderCount", p.orderCount, 0, kMaxOrderCount, quiet);
  p.fruitAmmount = ReadInt("FruitAmmount", p.fruitAmmount, 0, kMaxFruit, quiet);
  // The switches are on exactly when 1 is stored; any other whole number is a switch turned off.
  p.vibration = ReadInt("Vibration", 1, -kAny, kAny, quiet) == 1;
  p.notification = ReadInt("Notification", 1, -kAny, kAny, quiet) == 1;
  p.tutorialStep = ReadInt("TutorialStep", p.tutorialStep, 1, 6, quiet);
  p.satisfactionTutorial = ReadInt("SatisfactionTutorial", 0, -kAny, kAny, quiet) == 1;
  const Stored rows = Look("BestRows");
  if (rows.kind == Stored::Kind::Text) {
    p.bestRows = ParseBestRows(rows.text, p.day, quiet);
  } else if (rows.kind != Stored::Kind::Absent && !quiet) {
    Log::Warning("the stored \"BestRows\" ", Shown(rows), " (", KindName(rows.kind),
                 ") is not a list of day:percent; playing on without best rows");
  }
  return p;
}

void StoredProgress::Write() const {
  // The order in which leaving the game has always written them.
  Prefs::SetInt("Day", day);
  Prefs::SetFloat("Reputation", reputation);
  Prefs::SetFloat("Money", money);
  Prefs::SetInt("Vibration", vibration ? 1 : 0);
  Prefs::SetInt("Notification", notification ? 1 : 0);
  Prefs::SetInt("OrderCount", orderCount);
  Prefs::SetInt("FruitAmmount", fruitAmmount);
  Prefs::SetInt("TutorialStep", tutorialStep);
  // A new player has none: the key is written once there is a row to keep.
  if (!bestRows.empty() || Prefs::HasKey("BestRows")) Prefs::SetString("BestRows", BestRowsText(bestRows));
}

}  // namespace jb
