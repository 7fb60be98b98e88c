// The game scene on the services it is handed: the advert network and the analytics sink reach the session's
// components, and a menu return (a reload) keeps them.

#include <gtest/gtest.h>

#include <memory>

#include "i18n/I18n.h"
#include "platform/ui/TextLabel.h"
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

// Follows one pair of services through two sessions: the first loads an advert, reports a level
// start and shows a banner, then the menu return rebuilds the scene and the second session must
// reach the same network and sink.
TEST(GameSceneServices, TheSessionAdvertisesAndReportsThroughTheServicesItIsHandedAcrossAReload) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  // This flag is static and outlives a scene, so it is cleared to make sure that the true expected
  // below comes from this network's load.
  Advertising::isRewardedReady = false;
  // The network and the sink are handed over as plain pointers. Declared before the world, they
  // are destroyed after it.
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
  // Runs 0.1 s past the network's load time, so the load has ended when the flag is checked.
  world.RunFor(ads.settings().loadSeconds + 0.1);
  EXPECT_TRUE(Advertising::isRewardedReady) << "the rewarded video's ready report reached the scene's component";

  GameManager::Instance().StartLevel();
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.back(), AnalyticsEvent::LevelStart("LEVEL_START", 1));
  GameManager::Instance().advertising->ShowBannerAd();
  world.Step();
  // Finding the banner here gives the later check for its absence a meaning.
  EXPECT_NE(world.scene().Find(AdOverlay::kBannerName), nullptr);

  GameManager::Instance().ReturnToMenu();
  world.Step(2);
  EXPECT_EQ(world.scene().Find(AdOverlay::kBannerName), nullptr) << "the menu return hides the banner";
  // The reload replaces the session, so the instance is fetched again rather than kept from before
  // the menu return.
  GameManager& fresh = GameManager::Instance();
  fresh.ShowRewardedAd();
  world.Step();
  EXPECT_TRUE(ads.isShowingRewarded()) << "the rebuilt scene asks the same network";
  // The newest event in the original sink comes from the rebuilt session, which shows that
  // analytics survived the reload as well.
  EXPECT_EQ(analytics.events.back().kind, "ad_start");
}

// The test network's screens speak the player's language, and the banner sits in the middle of the bottom edge
// (the advertising component's own default stays the bottom right corner).
TEST(GameSceneServices, TheTestAdvertAndBannerSpeakThePlayersLanguageAndTheBannerIsCentred) {
  I18n::Reset();
  I18n::LoadLanguage("fr");
  Advertising::isRewardedReady = false;
  LocalAdNetwork ads;
  SteppedScene world;
  std::shared_ptr<GameAssets> assets = ShippedAssets();
  assets->services = {.ads = &ads, .analytics = nullptr};
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();
  EXPECT_EQ(Advertising{}.bannerPosition, BannerPosition::BottomRight);
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(world.scene().FindObjectOfType<Advertising>()->bannerPosition, BannerPosition::BottomCenter);
  gm.advertising->ShowBannerAd();
  world.Step();
  EXPECT_EQ(ads.bannerPosition(), BannerPosition::BottomCenter);
  const GameObject* bannerLabel = world.scene().Find("AdBannerLabel");
  ASSERT_NE(bannerLabel, nullptr);
  EXPECT_EQ(bannerLabel->GetComponent<TextLabel>()->text, I18n::GetText("ad_banner"));
  world.RunFor(ads.settings().loadSeconds + 0.1);
  gm.ShowRewardedAd();
  world.Step();
  for (const char* name : {"AdTitle", "AdKind", "AdSkipLabel"}) {
    const GameObject* label = world.scene().Find(name);
    ASSERT_NE(label, nullptr) << name;
    const std::string text = label->GetComponent<TextLabel>()->text;
    EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << name;
    EXPECT_TRUE(text == I18n::GetText("ad_title") || text == I18n::GetText("ad_rewarded") ||
                text == I18n::GetText("ad_skip"))
        << name << ": " << text;
  }
  const GameObject* countdown = world.scene().Find(AdOverlay::kCountdownName);
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<TextLabel>()->text.rfind("R\xc3\xa9" "compense dans ", 0), 0u)
      << countdown->GetComponent<TextLabel>()->text;
  I18n::LoadLanguage("en");
}

}  // namespace
}  // namespace jb::test
