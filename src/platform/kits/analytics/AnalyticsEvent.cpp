/*
 * Builds analytics events and turns them into single lines of JSON. The factories fill in a kind
 * and its standard parameters, With appends the game's own, and ToJsonLine writes both lists
 * through the append helpers, which all add to one output string. Neither names nor order are
 * checked, so a repeated name is written twice.
 */
#include "platform/kits/analytics/AnalyticsEvent.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/core/Charconv.h"

namespace jb {
namespace {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for control
    // characters; unsigned, they stay at 0x80 or above.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += ch;  // UTF-8 passes through as it is
        }
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const AnalyticsValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) {
    out += *b ? "true" : "false";
  } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
    out += std::to_string(*i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // JSON has no form for NaN or the infinities.
    if (!std::isfinite(*f)) {
      out += "null";
      return;
    }
    char buf[32];
    const auto result = FloatToChars(buf, buf + sizeof buf, *f);
    // The end pointer marks the length, so no terminator is needed.
    out.append(buf, result.ptr);
  } else {
    AppendString(out, std::get<std::string>(value));
  }
}

void AppendObject(std::string& out, const std::vector<AnalyticsParameter>& parameters) {
  out += '{';
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) out += ',';
    AppendString(out, parameters[i].name);
    out += ':';
    AppendValue(out, parameters[i].value);
  }
  out += '}';
}

std::string UtcText(double unixTime) {
  // Floor keeps moments before 1970 in the right second: -0.5 becomes -1, that is 23:59:59, where
  // a plain cast would give 0.
  const auto t = static_cast<std::time_t>(std::floor(unixTime));
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

}  // namespace

std::string_view AdvertisingNetworkName(AdvertisingNetwork network) {
  switch (network) {
    case AdvertisingNetwork::LocalTest: return "local_test";
  }
  // Reached only by a value outside the enumeration, such as one cast from a number.
  return "unknown";
}

AnalyticsEvent AnalyticsEvent::LevelStart(std::string levelName, int32_t levelIndex) {
  return {.kind = "level_start",
          .parameters = {{"level_name", std::move(levelName)}, {"level_index", levelIndex}},
          .custom = {}};
}

// An unknown placement is left out altogether rather than written as null. The network's name is
// copied into a string because AnalyticsValue has no string_view alternative.
AnalyticsEvent AnalyticsEvent::AdStart(bool rewarded, AdvertisingNetwork network,
                                       std::optional<std::string> placementId) {
  AnalyticsEvent event{.kind = "ad_start",
                       .parameters = {{"rewarded", rewarded},
                                      {"network", std::string(AdvertisingNetworkName(network))}},
                       .custom = {}};
  if (placementId) event.parameters.push_back({"placement_id", std::move(*placementId)});
  return event;
}

// Returns the event itself, so calls can be chained.
AnalyticsEvent& AnalyticsEvent::With(std::string name, bool value) {
  custom.push_back({std::move(name), value});
  return *this;
}
AnalyticsEvent& AnalyticsEvent::With(std::string name, int32_t value) {
  custom.push_back({std::move(name), value});
  return *this;
}
AnalyticsEvent& AnalyticsEvent::With(std::string name, float value) {
  custom.push_back({std::move(name), value});
  return *this;
}
AnalyticsEvent& AnalyticsEvent::With(std::string name, std::string value) {
  custom.push_back({std::move(name), std::move(value)});
  return *this;
}

// Both objects are written even when empty, as {}. Line breaks inside texts are escaped, so the
// result stays on one line.
std::string ToJsonLine(const AnalyticsEvent& event, std::optional<double> unixTime) {
  std::string out = "{";
  if (unixTime) {
    out += "\"time\":";
    AppendString(out, UtcText(*unixTime));
    out += ',';
  }
  out += "\"event\":";
  AppendString(out, event.kind);
  out += ",\"parameters\":";
  AppendObject(out, event.parameters);
  out += ",\"custom\":";
  AppendObject(out, event.custom);
  out += '}';
  return out;
}

}  // namespace jb
