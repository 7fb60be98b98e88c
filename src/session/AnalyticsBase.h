#pragma once
// AnalyticsBase: what the session reports to analytics, declared by the session and implemented by
// services/AnalyticsManager; the scene builder hands the component to the session (see GameManager.h).

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

// The events of the day cycle and the rewarded video request.
class AnalyticsBase : public Component {
 public:
  virtual void LevelStart(int32_t level) = 0;
  virtual void LevelEnd(int32_t level) = 0;
  virtual void RewardedAd(int32_t currentDay, float currentMoney, int32_t currentFruits) = 0;
};

}  // namespace jb
