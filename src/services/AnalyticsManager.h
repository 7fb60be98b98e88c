#pragma once
// AnalyticsManager: the standard level and advert events. This first form counts what it was asked to send;
// writing the events to the local analytics file comes with the analytics work.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace jb {

class AnalyticsManager : public ComponentOf<AnalyticsManager> {
 public:
  void LevelStart(int32_t day) { events.push_back("LEVEL_START " + std::to_string(day)); }
  void LevelEnd(int32_t day) { events.push_back("LEVEL_END " + std::to_string(day)); }
  void RewardedAd(int32_t day, float money, int32_t fruits) {
    events.push_back("REWARDED_AD " + std::to_string(day) + " " + std::to_string(money) + " " + std::to_string(fruits));
  }
  std::vector<std::string> events;  // what was asked, in order
};

}  // namespace jb
