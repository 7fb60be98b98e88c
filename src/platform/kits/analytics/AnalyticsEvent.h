#pragma once
// AnalyticsEvent: one event of the analytics service — a standard kind ("level_start", "ad_start"), that kind's
// standard parameters, and the game's own parameters in the order it added them. Events carry what the game
// puts in them and nothing else: no identifier of the player or the device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jb {

using AnalyticsValue = std::variant<bool, int32_t, float, std::string>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
  bool operator==(const AnalyticsParameter&) const = default;
};

// The advertising networks the service can name in an advert event.
enum class AdvertisingNetwork { LocalTest };
std::string_view AdvertisingNetworkName(AdvertisingNetwork network);  // "local_test"

struct AnalyticsEvent {
  std::string kind;
  std::vector<AnalyticsParameter> parameters;  // the kind's standard ones
  std::vector<AnalyticsParameter> custom;      // the game's own, in order

  static AnalyticsEvent LevelStart(std::string levelName, int32_t levelIndex);
  // An advert began: whether it is rewarded, which network serves it and, when known, its placement.
  static AnalyticsEvent AdStart(bool rewarded, AdvertisingNetwork network,
                                std::optional<std::string> placementId = std::nullopt);

  // Adds a custom parameter. (A text literal is a text here, never a bool.)
  AnalyticsEvent& With(std::string name, bool value);
  AnalyticsEvent& With(std::string name, int32_t value);
  AnalyticsEvent& With(std::string name, float value);
  AnalyticsEvent& With(std::string name, std::string value);
  AnalyticsEvent& With(std::string name, const char* value) { return With(std::move(name), std::string(value)); }

  bool operator==(const AnalyticsEvent&) const = default;
};

// The event as one line of JSON without the newline:
//   {"time":"2027-01-15T08:00:00Z","event":"<kind>","parameters":{...},"custom":{...}}
// with the parameters in order; "time" (UTC, whole seconds) only when a moment is given. Reals are written
// in their shortest exact form (12.5, not 12.5000000000); a real that is not a number is written as null.
std::string ToJsonLine(const AnalyticsEvent& event, std::optional<double> unixTime = std::nullopt);

}  // namespace jb
