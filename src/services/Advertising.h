#pragma once
// Advertising: the game's wrapper of the advertising network.
// This first form answers the session's calls and records the banner's visibility; the local test advert
// network with its overlays comes with the advertising work, so until then no advert is shown.

#include "platform/core/Component.h"

namespace jb {

class Advertising : public ComponentOf<Advertising> {
 public:
  static inline bool isRewardedReady = false;  // one per process; survives scene reloads

  void ShowBannerAd() { bannerVisible_ = true; }
  void HideBannerAd() { bannerVisible_ = false; }
  void ShowInterstitialAd() { ++interstitialsAsked_; }
  void ShowRewardedAd() { ++rewardedAsked_; }

  bool bannerVisible() const { return bannerVisible_; }
  int interstitialsAsked() const { return interstitialsAsked_; }
  int rewardedAsked() const { return rewardedAsked_; }

 private:
  bool bannerVisible_ = false;
  int interstitialsAsked_ = 0;
  int rewardedAsked_ = 0;
};

}  // namespace jb
