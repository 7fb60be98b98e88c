#pragma once
// Advertising: the game's side of the advertising network. It initialises the network, shows the banner, the
// full-screen advert and the rewarded video when asked and when the network can, keeps the process-wide
// isRewardedReady flag, and turns the network's "advert ended" report into one of the game's two events.
//
// Callers: the session shows and hides the banner around the end of a day, may show the full-screen advert
// then, and asks for the rewarded video (after checking isRewardedReady); the video reward offers listen to
// the two events and read isRewardedReady.
//
// The network is the app's (see GameServices); without one the component talks to a null network that is
// never ready, so every request is dropped.

#include <string>

#include "platform/core/Component.h"
#include "platform/kits/ads/AdNetwork.h"
#include "platform/ui/Event.h"
#include "session/AdvertisingBase.h"

namespace jb {

class Advertising : public ComponentOf<Advertising, AdvertisingBase>, public AdListener {
 public:
  std::string gameId = "6902670";
  bool testMode = true;
  std::string rewardedPlacementId = "rewardedVideo";
  std::string bannerPlacementId = "bannerPlacement";
  BannerPosition bannerPosition = BannerPosition::BottomRight;
  // Set by the scene builder before the component first runs; absent: the null network.
  AdNetwork* network = nullptr;

  // Raised with this component as the sender when an advert ends: watched to the end, or skipped or failed.
  // Any advert's end raises them, the full-screen one's too; EndedWasRewarded tells which it was.
  Event<Advertising&> OnRewardedComplete;
  Event<Advertising&> OnRewardedSkipOrFail;

  // Set at the first ready report of the rewarded placement; never cleared, so it survives scene reloads.
  static bool IsRewardedAdReady() { return isRewardedReady; }
  // While the two events are raised: whether the advert that ended was the rewarded video (rather than the
  // full-screen advert).
  bool EndedWasRewarded() const { return endedWasRewarded_; }

  // The banner of bannerPlacementId at bannerPosition, if the network is ready.
  void ShowBannerAd() override;
  // Takes the banner off screen, keeping it for the next show.
  void HideBannerAd() override;
  // The network's default full-screen advert, if it is ready.
  void ShowInterstitialAd() override;
  // The rewarded video, if the network says its placement is ready; the end comes back as one of the events.
  void ShowRewardedAd() override;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // The network's reports.
  void OnAdReady(const std::string& placementId) override;
  void OnAdError(const std::string& message) override;
  void OnAdStart(const std::string& placementId) override;
  void OnAdFinish(const std::string& placementId, ShowResult result) override;

 private:
  AdNetwork& sdk() const;
  AdNetwork* listeningTo_ = nullptr;  // unregistered from the network it registered with
  bool endedWasRewarded_ = false;
};

}  // namespace jb
