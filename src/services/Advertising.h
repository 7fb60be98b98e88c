#pragma once
// Advertising: the game's wrapper of the advertising network.
// This first form answers the session's calls and records the banner's visibility; the local test advert
// network with its overlays comes with the advertising work, so until then no advert is shown.
//
// The game-facing surface below is the one the rest of the game codes against: the session asks for adverts,
// the video reward offers listen to the two events and read isRewardedReady.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Event.h"

namespace jb {

class Advertising : public ComponentOf<Advertising> {
 public:
  std::string gameId = "6902670";
  bool testMode = true;
  std::string rewardedPlacementId = "rewardedVideo";
  std::string bannerPlacementId = "bannerPlacement";

  // Raised with this component as the sender when an advert ends: watched to the end, or skipped or failed.
  Event<Advertising&> OnRewardedComplete;
  Event<Advertising&> OnRewardedSkipOrFail;

  static inline bool isRewardedReady = false;  // one per process; survives scene reloads
  static bool IsRewardedAdReady() { return isRewardedReady; }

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
