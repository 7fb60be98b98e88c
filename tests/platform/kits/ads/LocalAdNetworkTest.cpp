// The local test advert network on a stepped clock: when it is ready and what it reports, an advert watched to
// the end or skipped through the real pointer, the overlay swallowing taps and coming back after a reload,
// the banner, and a network that goes before its scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/ads/AdOverlay.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// Writes each report as "ready <placement>", "error", "start <placement>", "finish <placement> <result>".
class Reports : public AdListener {
 public:
  // Kept in the order the calls arrive, so a test can compare both what was reported and in which
  // order.
  std::vector<std::string> seen;
  void OnAdReady(const std::string& p) override { seen.push_back("ready " + p); }
  void OnAdError(const std::string&) override { seen.push_back("error"); }
  void OnAdStart(const std::string& p) override { seen.push_back("start " + p); }
  // The result is written as its number. The tests below expect 2 for an advert watched to its
  // end, 1 for one skipped and 0 for one that could not be shown.
  void OnAdFinish(const std::string& p, ShowResult r) override {
    seen.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
  // Swapping leaves seen empty, so each check covers just the reports since the previous Take.
  // Calling it without using the result throws away reports a test does not care about.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(seen);
    return out;
  }
};

using Seen = std::vector<std::string>;

// Members are built in declaration order and destroyed in reverse, so moving network below world
// would change which of the two goes first. The constructor builds the scene and its button before
// any advert exists, and gameClicks then tells whether a tap got past the overlay.
class LocalAdNetworkTest : public ::testing::Test {
 protected:
  LocalAdNetworkTest() {
    scene().Build();
    // The game's interface: one button filling the screen, to see whether a tap reaches the game.
    GameObject& ui = scene().Create({.name = "CanvasUI"});
    ui.AddComponent<Canvas>();
    GameObject& button = scene().Create({.name = "GameButton", .parent = &ui});
    RectTransform& rt = RectTransform::Require(button);
    // Anchors at opposite corners with a zero sizeDelta stretch the button over the whole canvas,
    // so a tap anywhere on the screen counts unless something above takes it.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {};
    button.AddComponent<Image>();
    button.AddComponent<Clickable>().onClick.AddListener([this] { ++gameClicks; });
    network.AddListener(reports);
  }

  Scene& scene() { return world.scene(); }
  // One frame runs after initialising, so by the time this returns "ready video" has been
  // reported. Tests that want a clean list call Take() next.
  void Initialize() {
    network.Initialize("6902670", true);
    world.Step();
  }
  // Looks the overlay up afresh on each call and gives null when there is none. A pointer from an
  // earlier call must not be kept over a scene reload or the end of the advert.
  AdOverlay* Overlay() {
    GameObject* o = scene().Find(AdOverlay::kObjectName);
    return o ? o->GetComponent<AdOverlay>() : nullptr;
  }
  GameObject* Named(const char* name) { return scene().Find(name); }
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the rectangle.
  static Vector2 CentreOf(GameObject& object) {
    auto corners = RectTransform::Of(object)->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  // Press and release each get a frame of their own. With both set before a single step, the frame
  // would see only the released button and no click would come of it.
  void Tap(Vector2 at) {
    Input::SetPointerPosition(at);
    Input::SetPointerButton(0, true);
    world.Step();
    Input::SetPointerButton(0, false);
    world.Step();
  }

  LocalAdNetwork network;  // declared first: it outlives the scene, as in the game
  test::SteppedScene world;
  Reports reports;
  int gameClicks = 0;
};

TEST_F(LocalAdNetworkTest, ReadyOnceInitialisedAndTheRewardedVideoAFewSecondsLaterOnTheRealTimeClock) {
  EXPECT_FALSE(network.IsReady()) << "nothing is ready before initialising";
  Initialize();
  EXPECT_TRUE(network.IsReady());
  EXPECT_TRUE(network.IsReady("video"));
  EXPECT_FALSE(network.IsReady("rewardedVideo"));
  EXPECT_EQ(reports.Take(), (Seen{"ready video"}));

  // Game time stands still under a popup; the load goes on regardless.
  Time::SetTimeScale(0);
  // Stops short of the load time: with the 1/60 s frame run by Initialize, about 0.08 s are still
  // missing. The 0.2 s that follow carry the clock past it.
  world.RunFor(network.settings().loadSeconds - 0.1);
  EXPECT_FALSE(network.IsReady("rewardedVideo"));
  EXPECT_TRUE(reports.Take().empty());
  world.RunFor(0.2);
  EXPECT_TRUE(network.IsReady("rewardedVideo"));
  EXPECT_EQ(reports.Take(), (Seen{"ready rewardedVideo"}));
  world.RunFor(10);
  EXPECT_TRUE(reports.Take().empty()) << "each ready is reported once";
}

TEST_F(LocalAdNetworkTest, ARewardedVideoWatchedToTheEndClosesItselfAndTheNextLoadsAfterIt) {
  Initialize();
  world.RunFor(network.settings().loadSeconds + 0.1);
  reports.Take();

  network.Show("rewardedVideo");
  // The start is reported from within Show itself, before a frame has run; the overlay is looked
  // for only after the next step.
  EXPECT_EQ(reports.Take(), (Seen{"start rewardedVideo"}));
  world.Step();
  AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->rewarded);
  EXPECT_EQ(overlay->placementId, "rewardedVideo");
  EXPECT_FALSE(network.IsReady()) << "nothing else is shown while an advert is";
  EXPECT_FALSE(network.IsReady("rewardedVideo"));
  GameObject* countdown = Named(AdOverlay::kCountdownName);
  ASSERT_NE(countdown, nullptr);
  // The label rounds up. One frame in, about 4.98 s are left and it reads 5; after 2.5 s more,
  // about 2.48 s are left and it reads 3.
  EXPECT_EQ(countdown->GetComponent<TextLabel>()->text, "Reward in 5 s");

  world.RunFor(2.5);
  EXPECT_EQ(countdown->GetComponent<TextLabel>()->text, "Reward in 3 s");
  EXPECT_NEAR(overlay->secondsLeft, 2.5f, 0.05f);
  // 2.5 + 2.6 s is just over the advert's 5 s, so it ends with no tap at all.
  world.RunFor(2.6);
  // The plain video is ready again as soon as the screen is free, while the rewarded one has to
  // load anew.
  EXPECT_EQ(reports.Take(), (Seen{"finish rewardedVideo 2", "ready video"}));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(network.IsReady());
  EXPECT_FALSE(network.IsReady("rewardedVideo")) << "the watched video is used up";
  // The load counts from the end of the advert, which came about 0.1 s before this line, so one
  // full load time is enough.
  world.RunFor(network.settings().loadSeconds);
  EXPECT_EQ(reports.Take(), (Seen{"ready rewardedVideo"}));
}

TEST_F(LocalAdNetworkTest, TheSkipControlEndsAnAdvertAsSkippedAndTheGameBeneathGetsNoTap) {
  Initialize();
  reports.Take();
  network.Show();
  world.Step();
  AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->rewarded) << "the default advert is a plain full-screen one";

  Tap({100, 1800});  // on the shade, away from the card
  Tap(CentreOf(*Named("AdTitle")));
  EXPECT_EQ(gameClicks, 0) << "the overlay swallows every tap";
  EXPECT_TRUE(network.isShowing());

  // The skip button closes the overlay during this tap, and the click count below shows that the
  // same tap does not go on to the button underneath.
  Tap(CentreOf(*Named(AdOverlay::kSkipButtonName)));
  EXPECT_EQ(reports.Take(), (Seen{"start video", "finish video 1", "ready video"}));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(gameClicks, 0);
  Tap({540, 960});
  EXPECT_EQ(gameClicks, 1) << "with the advert gone, taps reach the game again";
}

TEST_F(LocalAdNetworkTest, AnAdvertThatCannotBeShownReportsAnErrorAndAFailure) {
  // A refused Show gives an error and then a finish with result 0, with no start between them. A
  // caller that waits for the finish therefore hears back in this case too.
  network.Show();
  EXPECT_EQ(reports.Take(), (Seen{"error", "finish video 0"})) << "before initialising";
  Initialize();
  reports.Take();
  network.Show("rewardedVideo");
  EXPECT_EQ(reports.Take(), (Seen{"error", "finish rewardedVideo 0"})) << "before the video has loaded";
  // No frame runs between the two calls, so the first must mark the network as showing at once for
  // the second to be refused.
  network.Show();
  network.Show();
  EXPECT_EQ(reports.Take(), (Seen{"start video", "error", "finish video 0"})) << "while one is showing";
  EXPECT_TRUE(network.isShowing()) << "the failed request leaves the showing advert alone";
}

TEST_F(LocalAdNetworkTest, TheOverlayIsBuiltAgainAfterTheSceneReloadsAndKeepsItsCountdown) {
  Initialize();
  network.Show();
  // Long enough for the plain advert to run out and for a full load besides, so the next Show
  // finds the screen free and the rewarded video loaded.
  world.RunFor(network.settings().advertSeconds + network.settings().loadSeconds + 0.1);
  network.Show("rewardedVideo");
  world.RunFor(2);
  reports.Take();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->advertNumber, 2);

  // The reload takes the old overlay with it, so it is looked up again afterwards. The countdown
  // goes on through the two frames: 5 - 2 - 2/60 is about 2.97 s.
  scene().Reload();
  world.Step(2);
  AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->rewarded);
  EXPECT_EQ(overlay->advertNumber, 2) << "the same advert, not a new one";
  EXPECT_NEAR(overlay->secondsLeft, 3 - 2.0f / 60, 0.05f);
  world.RunFor(3);
  EXPECT_EQ(reports.Take(), (Seen{"finish rewardedVideo 2", "ready video"}));
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdNetworkTest, TheBannerShowsAtItsPositionTakesThePointerAndHides) {
  // Unlike Show, a refused banner reports just the error and no finish.
  network.ShowBanner("bannerPlacement");
  world.Step();
  EXPECT_EQ(reports.Take(), (Seen{"error"})) << "no banner before initialising";
  EXPECT_EQ(Named(AdOverlay::kBannerName), nullptr);

  Initialize();
  network.ShowBanner("bannerPlacement");
  network.SetBannerPosition(BannerPosition::BottomRight);
  world.Step();
  GameObject* strip = Named("AdBannerStrip");
  ASSERT_NE(strip, nullptr);
  auto corners = RectTransform::Of(*strip)->GetWorldCorners();
  // Corner 3 is the bottom right one and corner 1, used further down, the top left.
  EXPECT_FLOAT_EQ(corners[3].x, Canvas::kReferenceWidth) << "flush right";
  EXPECT_FLOAT_EQ(corners[3].y, 0) << "flush with the bottom";
  Tap(CentreOf(*strip));
  EXPECT_EQ(gameClicks, 0) << "a tap on the banner is the banner's";

  network.SetBannerPosition(BannerPosition::TopLeft);
  // Read with no frame in between: a new position moves the existing strip at once, so the strip
  // pointer is still good here.
  corners = RectTransform::Of(*strip)->GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[1].x, 0);
  EXPECT_FLOAT_EQ(corners[1].y, Canvas::kReferenceHeight);

  scene().Reload();
  world.Step(2);
  EXPECT_NE(Named(AdOverlay::kBannerName), nullptr) << "a shown banner is back after a reload";
  // The strip pointer is stale since the reload, so the banner is checked by name. It is gone
  // before the next frame, and the step after that gives it a chance to come back, which it must
  // not take.
  network.HideBanner(false);
  EXPECT_EQ(Named(AdOverlay::kBannerName), nullptr);
  world.Step();
  EXPECT_FALSE(network.bannerShown());
}

// The network may go first when a test ends: the scene must neither call it nor let the skip control reach it.
TEST(LocalAdNetworkLifetime, ANetworkDestroyedWhileItsAdvertShowsLeavesTheSceneSound) {
  // The scene is declared first and outlives the network here, the reverse of the fixture's order.
  test::SteppedScene world;
  world.scene().Build();
  auto network = std::make_unique<LocalAdNetwork>();
  network->Initialize("6902670", true);
  network->Show();
  world.Step();
  GameObject* skip = world.scene().Find(AdOverlay::kSkipButtonName);
  ASSERT_NE(skip, nullptr);
  Clickable* control = skip->GetComponent<Clickable>();
  // The control is fetched before this and invoked right after it, with no frame between, so its
  // click handler is still there to run when the network no longer is.
  network.reset();
  control->onClick.Invoke();  // as a tap landing in the frame the network went
  world.Step(3);
  EXPECT_EQ(world.scene().Find(AdOverlay::kObjectName), nullptr) << "its overlay goes with it";
}

}  // namespace
}  // namespace jb
