// Advertising over a hand-driven network: when it initialises and listens, which requests the network's
// readiness lets through, the process-wide rewarded flag, and which game event each end of an advert raises;
// then the same ends played out on the local test network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/ads/AdOverlay.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/ui/Clickable.h"
#include "services/Advertising.h"
#include "support/FakeAdNetwork.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

using Strings = std::vector<std::string>;

// Runs one Advertising component against either a fake network, which logs requests and sends
// reports on demand, or the local network, which plays adverts as the scene's time is stepped.
// Build makes the scene with the chosen network, and the component's two events append to a shared
// list that the tests compare. Tests on the fake check exact requests and reports, while those on
// the local network follow an advert from loading to its end.
class AdvertisingTest : public ::testing::Test {
 protected:
  // The flag is static and outlives each scene, so a test that set it would otherwise leak into
  // the next.
  void SetUp() override { Advertising::isRewardedReady = false; }

  // A scene holding only the component, on `network`.
  Advertising& Build(AdNetwork* network) {
    // The network and the listeners are set inside the builder, before the first frame, because
    // the component initialises and starts listening as soon as it becomes active. The reference
    // returned belongs to this scene and is dead once the scene is torn down.
    world.Restart([this, network](Scene& s) {
      Advertising& ads = s.Create({.name = "Advertising"}).AddComponent<Advertising>();
      ads.network = network;
      ads.OnRewardedComplete.AddListener([this](Advertising&) { raised.push_back("complete"); });
      ads.OnRewardedSkipOrFail.AddListener([this](Advertising&) { raised.push_back("skip or fail"); });
    });
    world.scene().Build();
    world.Step();
    return *world.scene().FindObjectOfType<Advertising>();
  }

  // Members are destroyed in reverse order, so the scene goes before both networks and the
  // component can still remove its listener from a live one.
  test::FakeAdNetwork fake;
  LocalAdNetwork local;
  test::SteppedScene world;
  Strings raised;
};

TEST_F(AdvertisingTest, InitialisesOnceWhenFirstActiveAndListensWhileEnabled) {
  Advertising& ads = Build(&fake);
  EXPECT_EQ(fake.requests, (Strings{"Initialize 6902670 test"}));
  EXPECT_EQ(fake.listenerCount(), 1u);
  ads.SetEnabled(false);
  EXPECT_EQ(fake.listenerCount(), 0u);
  fake.ReportFinish("rewardedVideo", ShowResult::Finished);
  EXPECT_TRUE(raised.empty()) << "a disabled component hears nothing";
  ads.SetEnabled(true);
  world.Step();
  // Exactly one listener also rules out a double registration, which would raise each event twice.
  EXPECT_EQ(fake.listenerCount(), 1u);
  EXPECT_EQ(fake.requests.size(), 1u) << "enabled again, it does not initialise again";
  world.scene().Teardown();
  EXPECT_EQ(fake.listenerCount(), 0u) << "a destroyed component leaves no listener behind";
}

TEST_F(AdvertisingTest, RequestsGoThroughOnlyWhenTheNetworkSaysItIsReady) {
  Advertising& ads = Build(&fake);
  // Drops the initialise request logged by Build, so the comparisons below see only what this test
  // asks for.
  fake.requests.clear();
  fake.ready = false;
  ads.ShowBannerAd();
  ads.ShowInterstitialAd();
  Advertising::isRewardedReady = true;  // the flag does not gate the component: the network's readiness does
  ads.ShowRewardedAd();
  EXPECT_TRUE(fake.requests.empty());

  // General readiness and readiness by placement are separate answers: with the first true and no
  // placement listed, the rewarded request is still held back.
  fake.ready = true;
  ads.ShowRewardedAd();
  EXPECT_TRUE(fake.requests.empty()) << "ready, but not the rewarded placement";
  fake.readyPlacements = {"rewardedVideo"};
  ads.ShowBannerAd();
  ads.ShowInterstitialAd();
  ads.ShowRewardedAd();
  ads.HideBannerAd();
  // Four calls leave five entries, because showing the banner also sets its position. The
  // full-screen advert is shown without a placement name, the rewarded one with its own.
  EXPECT_EQ(fake.requests, (Strings{"ShowBanner bannerPlacement", "SetBannerPosition", "Show",
                                    "Show rewardedVideo", "HideBanner keep"}));
  EXPECT_EQ(fake.bannerPosition, BannerPosition::BottomRight);
}

TEST_F(AdvertisingTest, OnlyTheRewardedPlacementsReadyReportSetsTheFlagAndNothingClearsIt) {
  Build(&fake);
  // The near misses differ by case or a trailing space, so the name must match exactly and in
  // full.
  for (const char* other : {"bannerPlacement", "video", "RewardedVideo", "rewardedVideo ", ""}) {
    fake.ReportReady(other);
    EXPECT_FALSE(Advertising::isRewardedReady) << "ready report for \"" << other << "\"";
  }
  fake.ReportReady("rewardedVideo");
  EXPECT_TRUE(Advertising::IsRewardedAdReady());
  fake.ReportError("no fill");
  fake.ReportFinish("rewardedVideo", ShowResult::Failed);
  // The reload replaces the component but not the static flag. The flag therefore says that a
  // ready report once came, not that an advert can be shown now.
  world.scene().Reload();
  world.Step();
  EXPECT_TRUE(Advertising::isRewardedReady) << "kept through errors, failures and a reload";
}

TEST_F(AdvertisingTest, EachEndOfAnAdvertRaisesOneEventWhateverItsPlacement) {
  struct Case {
    const char* placement;
    ShowResult result;
    Strings raised;
  };
  // The first five cases vary the placement to show that only the result picks the event. The
  // casts to 3 and -1 are results the component does not recognise, and those must raise neither
  // event.
  const Case cases[] = {
      {"rewardedVideo", ShowResult::Finished, {"complete"}},
      {"rewardedVideo", ShowResult::Skipped, {"skip or fail"}},
      {"rewardedVideo", ShowResult::Failed, {"skip or fail"}},
      {"video", ShowResult::Finished, {"complete"}},
      {"anything", ShowResult::Skipped, {"skip or fail"}},
      {"rewardedVideo", static_cast<ShowResult>(3), {}},
      {"rewardedVideo", static_cast<ShowResult>(-1), {}},
  };
  Build(&fake);
  for (const Case& c : cases) {
    raised.clear();
    fake.ReportFinish(c.placement, c.result);
    EXPECT_EQ(raised, c.raised) << c.placement << " result " << static_cast<int>(c.result);
  }
  raised.clear();
  fake.ReportStart("rewardedVideo");
  EXPECT_TRUE(raised.empty()) << "a start raises nothing";
}

TEST_F(AdvertisingTest, WithoutANetworkEveryRequestIsDropped) {
  // Build already runs a frame with the null network, so becoming active has to cope with it as
  // well as the four requests below.
  Advertising& ads = Build(nullptr);
  ads.ShowBannerAd();
  ads.ShowInterstitialAd();
  ads.ShowRewardedAd();
  ads.HideBannerAd();
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(Advertising::isRewardedReady);
}

TEST_F(AdvertisingTest, OnTheLocalNetworkARewardedVideoSkippedOrWatchedRaisesItsOneEvent) {
  Advertising& ads = Build(&local);
  EXPECT_TRUE(local.isInitialized());
  ads.ShowRewardedAd();
  EXPECT_FALSE(local.isShowing()) << "asked for before it loaded: dropped";
  EXPECT_FALSE(Advertising::isRewardedReady);
  // The extra 0.1 second carries the run past the moment loading ends, so the ready report has
  // arrived before the flag is read.
  world.RunFor(local.settings().loadSeconds + 0.1);
  EXPECT_TRUE(Advertising::isRewardedReady);

  ads.ShowRewardedAd();
  world.Step();
  GameObject* skip = world.scene().Find(AdOverlay::kSkipButtonName);
  ASSERT_NE(skip, nullptr);
  // The skip is reported within the click itself: the event is checked with no frame stepped in
  // between.
  skip->GetComponent<Clickable>()->onClick.Invoke();
  EXPECT_EQ(raised, (Strings{"skip or fail"}));

  raised.clear();
  // The video is given time to load again before it is shown a second time. Left to run its full
  // length, it ends as finished instead of skipped.
  world.RunFor(local.settings().loadSeconds + 0.1);
  ads.ShowRewardedAd();
  world.RunFor(local.settings().advertSeconds + 0.1);
  EXPECT_EQ(raised, (Strings{"complete"}));

  // The full-screen advert's end is heard as well, so the video offers listen only while they are open.
  raised.clear();
  ads.ShowInterstitialAd();
  // Unlike the rewarded video, the full-screen advert is asked for here without waiting for
  // another load, and it shows at once.
  EXPECT_TRUE(local.isShowing());
  world.RunFor(local.settings().advertSeconds + 0.1);
  EXPECT_EQ(raised, (Strings{"complete"}));
}

TEST_F(AdvertisingTest, TheBannerOnTheLocalNetworkSitsBottomRightByDefault) {
  Advertising& ads = Build(&local);
  // The banner is requested straight after Build, with no loading time run, so it does not depend
  // on the rewarded video being ready.
  ads.ShowBannerAd();
  EXPECT_TRUE(local.bannerShown());
  EXPECT_EQ(local.bannerPosition(), BannerPosition::BottomRight);
  ads.HideBannerAd();
  EXPECT_FALSE(local.bannerShown());
}

}  // namespace
}  // namespace jb
