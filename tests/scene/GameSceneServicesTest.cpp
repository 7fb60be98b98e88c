// The game scene on the services it is handed: the advert network and the analytics sink reach the session's
// components, and a menu return (a reload) keeps them.

#include <gtest/gtest.h>

#include <memory>

#include "i18n/I18n.h"
#include "platform/kits/ads/AdOverlay.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "scene/GameScene.h"
#include "services/Advertising.h"
#include "session/GameManager.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

TEST(GameSceneServices, TheSessionAdvertisesAndReportsThroughTheServicesItIsHandedAcrossAReload) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  Advertising::isRewardedReady = false;
  LocalAdNetwork ads;
  RecordingAnalyticsSink analytics;
  SteppedScene world;
  std::shared_ptr<GameAssets> assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  assets->services = {.ads = &ads, .analytics = &analytics};
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();

  EXPECT_TRUE(ads.isInitialized());
  world.RunFor(ads.settings().loadSeconds + 0.1);
  EXPECT_TRUE(Advertising::isRewardedReady) << "the rewarded video's ready report reached the scene's component";

  GameManager::Instance().StartLevel();
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.back(), AnalyticsEvent::LevelStart("LEVEL_START", 1));
  GameManager::Instance().advertising->ShowBannerAd();
  world.Step();
  EXPECT_NE(world.scene().Find(AdOverlay::kBannerName), nullptr);

  GameManager::Instance().ReturnToMenu();
  world.Step(2);
  EXPECT_EQ(world.scene().Find(AdOverlay::kBannerName), nullptr) << "the menu return hides the banner";
  GameManager& fresh = GameManager::Instance();
  fresh.ShowRewardedAd();
  world.Step();
  EXPECT_TRUE(ads.isShowingRewarded()) << "the rebuilt scene asks the same network";
  EXPECT_EQ(analytics.events.back().kind, "ad_start");
}

}  // namespace
}  // namespace jb::test
