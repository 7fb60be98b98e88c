#include "services/Advertising.h"

#include "platform/kits/ads/NullAdNetwork.h"

namespace jb {

AdNetwork& Advertising::sdk() const { return network ? *network : NullAdNetwork::Shared(); }

void Advertising::OnEnable() {
  listeningTo_ = &sdk();
  listeningTo_->AddListener(*this);
}

void Advertising::Start() { sdk().Initialize(gameId, testMode); }

void Advertising::OnDisable() {
  // The remembered pointer is used because `network` is public and sdk() could by now give another
  // object; clearing it makes a repeated disable harmless.
  if (listeningTo_) listeningTo_->RemoveListener(*this);
  listeningTo_ = nullptr;
}

void Advertising::ShowBannerAd() {
  if (!sdk().IsReady()) return;
  sdk().ShowBanner(bannerPlacementId);
  sdk().SetBannerPosition(bannerPosition);
}

void Advertising::HideBannerAd() { sdk().HideBanner(false); }

void Advertising::ShowInterstitialAd() {
  if (sdk().IsReady()) sdk().Show();
}

void Advertising::ShowRewardedAd() {
  if (sdk().IsReady(rewardedPlacementId)) sdk().Show(rewardedPlacementId);
}

void Advertising::OnAdReady(const std::string& placementId) {
  // Reports for other placements are ignored. The flag stays true after a video is shown, so
  // ShowRewardedAd asks the network again.
  if (placementId == rewardedPlacementId) isRewardedReady = true;
}

void Advertising::OnAdError(const std::string&) {}

void Advertising::OnAdStart(const std::string&) {}

// Whatever advert ended, the listeners hear of it, and can tell which kind it was.
void Advertising::OnAdFinish(const std::string& placementId, ShowResult result) {
  endedWasRewarded_ = placementId == rewardedPlacementId;
  switch (result) {
    case ShowResult::Failed:
    case ShowResult::Skipped:
      if (OnRewardedSkipOrFail.listenerCount() > 0) OnRewardedSkipOrFail.Invoke(*this);
      break;
    case ShowResult::Finished:
      if (OnRewardedComplete.listenerCount() > 0) OnRewardedComplete.Invoke(*this);
      break;
  }
}

}  // namespace jb
