#pragma once
// LocalAdNetwork: a test advert network that lives inside the game. It serves only test adverts, drawn over
// everything in the running scene, and sends nothing anywhere and collects nothing.
//
//   - Ready (IsReady()) once initialised and while no advert is showing. The rewarded placement is ready
//     `loadSeconds` after initialising and again `loadSeconds` after every advert ends; each time it becomes
//     ready it is reported to the listeners. Any other placement is served as a full-screen advert.
//   - An advert is an overlay (see AdOverlay.h for the names): a panel that swallows the pointer, the label
//     "TEST ADVERT", a countdown of `advertSeconds` and a skip control. Skipped, it reports Skipped; counted
//     down to 0 it closes and reports Finished. Shown when not ready, it reports an error and Failed.
//   - The banner is a strip at the chosen position that also takes the pointer.
//
// Every wait is on the engine's real-time clock (Time::realtimeSinceStartup), which headless runs and tests
// step, so nothing here waits on the wall clock. Initialize hands the network to the running scene: from then
// on the scene brings it up to date at the start of every frame, and the overlay and banner are built again
// after the scene reloads.

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/kits/ads/AdNetwork.h"

namespace jb {

class AdOverlay;
class GameObject;
class Scene;
class TextLabel;

struct LocalAdNetworkSettings {
  std::string rewardedPlacementId = "rewardedVideo";
  std::string defaultPlacementId = "video";  // the placement reported for Show() without one
  double loadSeconds = 3;                    // until the rewarded placement is ready again
  double advertSeconds = 5;                  // the countdown of an advert
};

class LocalAdNetwork final : public AdNetwork {
 public:
  // Drawn above every canvas of the game.
  static constexpr int kBannerSortingOrder = 30000;
  static constexpr int kOverlaySortingOrder = 30001;

  explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void Initialize(std::string_view gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  void AddListener(AdListener& listener) override { listeners_.Add(listener); }
  void RemoveListener(AdListener& listener) override { listeners_.Remove(listener); }
  bool IsReady() const override;
  bool IsReady(std::string_view placementId) const override;
  void Show() override;
  void Show(std::string_view placementId) override;
  void ShowBanner(std::string_view placementId) override;
  void SetBannerPosition(BannerPosition position) override;
  void HideBanner(bool destroy) override;
  void SetTexts(const AdTexts& texts) override { texts_ = texts; }

  // What is on screen (tests read these; the autoplayer reads the scene).
  bool isShowing() const { return showing_; }
  bool isShowingRewarded() const { return showing_ && showingRewarded_; }
  double secondsLeft() const;
  int advertsShown() const { return advertsShown_; }
  bool bannerShown() const { return bannerShown_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  const LocalAdNetworkSettings& settings() const { return settings_; }

  // The skip control: ends the showing advert now, as skipped.
  void Skip();
  // Brings the network up to the real-time clock: the loads, the countdown, the overlay and banner in the
  // scene. The scene calls it at the start of every frame.
  void Tick();

 private:
  class SceneHook;
  void AttachTo(Scene* scene);
  void Begin(const std::string& placementId, bool rewarded);
  void End(ShowResult result);
  void Fail(const std::string& placementId, const std::string& message);
  void SyncViews();
  void BuildOverlay(Scene& scene);
  void BuildBanner(Scene& scene);
  void PlaceBanner();
  void RemoveView(Ref<GameObject>& view);

  LocalAdNetworkSettings settings_;
  AdTexts texts_;
  AdListeners listeners_;
  bool initialized_ = false;
  bool defaultReadyReported_ = false;
  bool rewardedLoaded_ = false;
  double rewardedLoadAt_ = 0;
  bool showing_ = false;
  bool showingRewarded_ = false;
  std::string showingPlacement_;
  double showEndsAt_ = 0;
  int advertsShown_ = 0;
  bool bannerShown_ = false;
  std::string bannerPlacement_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;

  Scene* scene_ = nullptr;
  SceneHook* hook_ = nullptr;  // owned by scene_
  Ref<GameObject> overlay_;
  Ref<GameObject> banner_;
  Ref<AdOverlay> marker_;
  Ref<TextLabel> countdown_;
  int shownSeconds_ = -1;  // the whole seconds the countdown label shows
  // Read by the skip button's handler, which may outlive the network inside a scene that outlives it.
  std::shared_ptr<LocalAdNetwork*> self_;
};

}  // namespace jb
