#pragma once
// AdvertisingBase: what the session needs of the adverts, declared by the session and implemented by
// services/Advertising; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// The banner, the full-screen advert between days and the rewarded video.
class AdvertisingBase : public Component {
 public:
  // Whether the network has a rewarded video to show; set at its first ready report of the rewarded
  // placement, never cleared, so it survives scene reloads.
  static inline bool isRewardedReady = false;

  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedAd() = 0;
};

}  // namespace jb
