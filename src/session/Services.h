#pragma once
// The services the session calls on, as it needs them: declared here, implemented by the components of
// services/ (Advertising, AnalyticsManager), handed to the session by the scene builder.

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

// The adverts: the banner, the full-screen advert between days and the rewarded video.
class AdvertisingBase : public Component {
 public:
  // Whether the network has a rewarded video to show; set from its ready reports.
  static inline bool isRewardedReady = false;

  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedAd() = 0;
};

// The analytics events of the day cycle.
class AnalyticsBase : public Component {
 public:
  virtual void LevelStart(int32_t level) = 0;
  virtual void LevelEnd(int32_t level) = 0;
  virtual void RewardedAd(int32_t currentDay, float currentMoney, int32_t currentFruits) = 0;
};

}  // namespace jb
