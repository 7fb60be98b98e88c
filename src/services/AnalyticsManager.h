#pragma once
// AnalyticsManager: the game's three analytics events, sent through the app's analytics sink with the
// service's standard kinds. The session calls it at the start and the end of each day and when the player
// asks for the rewarded video; what the sink does with an event is not looked at.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/kits/analytics/AnalyticsSink.h"
#include "session/AnalyticsBase.h"

namespace jb {

class AnalyticsManager : public ComponentOf<AnalyticsManager, AnalyticsBase> {
 public:
  // Set by the scene builder; absent: nothing is sent.
  AnalyticsSink* sink = nullptr;

  // A day starts: level start "LEVEL_START" with the day number.
  void LevelStart(int32_t level) override;
  // A day ends: also a level start, named "LEVEL_END", with the day number.
  void LevelEnd(int32_t level) override;
  // The rewarded video was asked for: a rewarded advert start on the game's network, with the day, the money
  // and the fruit stock as custom parameters "Day", "Money", "Fruits".
  void RewardedAd(int32_t currentDay, float currentMoney, int32_t currentFruits) override;

 private:
  AnalyticsSink& service() const;
};

}  // namespace jb
