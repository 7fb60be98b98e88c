// Scenarios of the session on a real scene with a stepped clock and a fixed seed, driven through the
// session's own operations: first start and gift, the first days with the tutorial, a failed day and its
// replay, Escape and what it stores, and the six-hour gift.

#include <gtest/gtest.h>

#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "session/SessionScene.h"
#include "support/FakeAdNetwork.h"
#include "support/RecordingAnalyticsSink.h"
#include "scene/SessionPart.h"

namespace jb {
namespace {

// Plays through whole situations on a real session scene: each test builds a SessionScene, steps
// it so the session comes up, usually closes the opening gift, then calls the session's operations
// in the order play would cause them. An order runs from StartLevel through UpdateOrder, EndOrder
// and OrderServed to ClientLeave, or from CancelOrder to ClientLeave. Results are read from the
// session, its popups, the stored preferences and the advert and analytics fakes. The fixture
// loads English before each test, as the language state is global. A relaunch or menu return
// brings a new session, so it must be fetched again.
class SessionScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    I18n::Reset();
    I18n::LoadLanguage("en");
  }
};

TEST_F(SessionScenario, ANewPlayerStartsInTheMenuWithTheGiftDue) {
  test::SessionScene s;
  s.Step();
  GameManager& gm = s.session();
  EXPECT_EQ(gm.Day(), 0);
  EXPECT_FLOAT_EQ(gm.Money(), 20);
  EXPECT_EQ(gm.FruitAmmount(), 0);
  EXPECT_EQ(gm.TutorialStep(), 1);
  EXPECT_TRUE(gm.mainMenu);
  EXPECT_TRUE(gm.isInMenu);
  EXPECT_TRUE(gm.rewardAvailable);
  EXPECT_TRUE(s.prize().gameObject().activeSelf()) << "the gift opens on a first start";
  EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "an open popup holds game time";
  EXPECT_TRUE(Prefs::HasKey("LastLogin")) << "written at once";
  // The moment is stored as the decimal text of a signed 64-bit number, so a set top bit reads
  // back as a negative value.
  EXPECT_LT(std::stoll(Prefs::GetString("LastLogin")), 0) << "a local moment has its top bit set";
  EXPECT_EQ(gm.moneyText->text, "20.00");
  EXPECT_NE(gm.startScreenText->text.find('1'), std::string::npos) << "the menu offers day 1";
  EXPECT_EQ(gm.levelReputationPopupText->text, "+0");
  EXPECT_FLOAT_EQ(gm.stars->ammount, 0) << "no completed day yet: no stars";
}

TEST_F(SessionScenario, TheFirstThreeDaysWalkTheTutorial) {
  test::FakeAdNetwork ads;
  test::RecordingAnalyticsSink analytics;
  test::SessionScene s(1.8e9, {.ads = &ads, .analytics = &analytics});
  s.Step();
  GameManager& gm = s.session();
  s.FinishClosing(s.prize());

  // Day 1: one order of the day-1 recipe; throwing is free.
  gm.StartLevel();
  EXPECT_EQ(gm.Day(), 1);
  ASSERT_TRUE(gm.currentOrder);
  EXPECT_EQ(gm.currentOrder->recipe->name, s.content().day1recipe.name);
  EXPECT_EQ(gm.levelOrderCount, 1);
  EXPECT_EQ(gm.Order(), 1);
  EXPECT_FALSE(gm.isInMenu);
  EXPECT_TRUE(gm.ordersUI[0]->gameObject().activeSelf());
  EXPECT_FALSE(gm.currentFruits.empty()) << "the spawner may throw the recipe's kinds";

  gm.AddFruits(-1, false);
  EXPECT_EQ(gm.FruitAmmount(), 0) << "fruit costs nothing in the tutorial";
  EXPECT_EQ(gm.TutorialStep(), 2);
  EXPECT_TRUE(gm.step1Cut->activeSelf());

  const FruitType kind = gm.currentOrder->recipe->fruitAmmounts[0].fruit;
  gm.UpdateOrder(kind, 1.0f);
  EXPECT_FALSE(gm.step1Cut->activeSelf()) << "anything in the blender hides the cut hint";
  EXPECT_FALSE(gm.mixer->mixEnabled());
  gm.UpdateOrder(kind, 2.2f);  // 1.0 to 3.2 in one piece: the meter hint shows and hides, step 3
  EXPECT_TRUE(gm.mixer->mixEnabled());
  EXPECT_EQ(gm.TutorialStep(), 3);
  EXPECT_FALSE(gm.step2FruitMeter->activeSelf());
  gm.UpdateOrder(kind, 0.5f);
  EXPECT_TRUE(gm.step3Mix->activeSelf());

  gm.Mixing();
  gm.EndOrder();
  EXPECT_EQ(gm.TutorialStep(), 4);
  EXPECT_FALSE(gm.step3Mix->activeSelf());
  EXPECT_FALSE(gm.mixer->mixEnabled()) << "a closed order cannot be mixed again";
  gm.UpdateOrder(kind, 5);
  EXPECT_FLOAT_EQ(gm.currentOrder->currentAmmount, 3.7f) << "a closed order takes no more fruit";
  gm.OrderServed();
  gm.ClientLeave(LevelOfAngry::Happy, Sprite{});
  EXPECT_TRUE(gm.endDay);
  EXPECT_TRUE(gm.isInMenu);
  EXPECT_FLOAT_EQ(gm.starsPopup->ammount, 1);
  EXPECT_FALSE(gm.levelFailed);
  // The happy customer's tip was queued, and the end-of-day popup has taken it out to pay it in.
  EXPECT_TRUE(gm.ordersWithTip.empty());
  EXPECT_GT(gm.LedgerMoney(), gm.Money()) << "the tip is the player's, shown as the popup pays it out";
  EXPECT_TRUE(gm.endLevelPopup->gameObject().activeSelf());
  EXPECT_EQ(gm.levelReputationPopupText->text, "+3");
  EXPECT_TRUE(ads.bannerVisible);

  // Day 2: the tutorial asks for bought fruit.
  gm.NewDay();
  s.FinishClosing(*SessionPart<Popup>(gm.endLevelPopup));
  EXPECT_EQ(gm.Day(), 2);
  EXPECT_EQ(gm.currentOrder->recipe->name, s.content().day2recipe.name);
  EXPECT_EQ(gm.TutorialStep(), 5);
  EXPECT_TRUE(gm.step4BuyFruits->activeSelf());
  EXPECT_EQ(gm.Order(), 2) << "the running order number goes on across days";
  EXPECT_FALSE(ads.bannerVisible);
  gm.AddFruits(30, false);
  EXPECT_FALSE(gm.step4BuyFruits->activeSelf()) << "bought fruit hides the hint";
  gm.AddFruits(-1, false);
  EXPECT_EQ(gm.FruitAmmount(), 29) << "from step 5 on, each fruit costs one unit";
  s.ServeOpenOrder(LevelOfAngry::Normal);
  EXPECT_FALSE(gm.levelFailed) << "a rating of 0.5 passes";

  // Day 3 is a one-order day from band 1, so step 5 stays until a day of two orders.
  gm.NewDay();
  EXPECT_EQ(gm.Day(), 3);
  EXPECT_EQ(gm.TutorialStep(), 5);
  EXPECT_EQ(gm.currentOrder->recipe->dificulty, s.content().recipes[0].recipes[0].dificulty);
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events.front(), AnalyticsEvent::LevelStart("LEVEL_START", 1));
  EXPECT_EQ(analytics.events[1], AnalyticsEvent::LevelStart("LEVEL_END", 1));
}

TEST_F(SessionScenario, AFailedDayIsPlayedAgainAndAMenuReturnForgetsTheFailure) {
  test::RecordingAnalyticsSink analytics;
  test::SessionScene s(1.8e9, {.analytics = &analytics});
  s.Step();
  GameManager& gm = s.session();
  s.FinishClosing(s.prize());
  gm.StartLevel();
  // The only customer of day 1 times out: rating 0.
  gm.CancelOrder(gm.currentOrder->ID);
  EXPECT_TRUE(gm.currentOrderClosed);
  gm.ClientLeave(LevelOfAngry::NoPay, Sprite{});
  EXPECT_TRUE(gm.levelFailed);
  EXPECT_EQ(gm.nextDayText->text.find('2'), std::string::npos) << "the caption offers day 1 again";
  gm.NewDay();
  EXPECT_EQ(gm.Day(), 1) << "the failed day is replayed";
  EXPECT_EQ(analytics.events.back(), AnalyticsEvent::LevelStart("LEVEL_START", 1)) << "with the same level index";
  // An angry customer scores nothing either, so a failure is pending when the menu is chosen
  // below.
  s.ServeOpenOrder(LevelOfAngry::Angry);
  EXPECT_TRUE(gm.levelFailed);

  // Leaving through the menu forgets the failure: the next start plays the next day number.
  gm.ReturnToMenu();
  gm.ReturnToMenu();  // a second call before the reload changes nothing
  // The reload takes place in this step and brings a new session, so the checks that follow go
  // through the one fetched afterwards.
  s.Step();
  EXPECT_EQ(Prefs::GetInt("Day"), 1) << "the ended day stays completed";
  GameManager& fresh = s.session();
  EXPECT_NE(&fresh, &gm);
  EXPECT_FALSE(fresh.levelFailed);
  fresh.StartLevel();
  EXPECT_EQ(fresh.Day(), 2);
  EXPECT_EQ(fresh.Order(), 1) << "the order number restarts after a menu return";
}

// The request is counted when it is made: whether the network then shows the video is its own affair.
TEST_F(SessionScenario, ARewardedVideoRequestIsSentToAnalyticsOnceTheVideoHasBeenReportedReady) {
  test::FakeAdNetwork ads;
  test::RecordingAnalyticsSink analytics;
  test::SessionScene s(1.8e9, {.ads = &ads, .analytics = &analytics});
  s.Step();
  GameManager& gm = s.session();
  Advertising::isRewardedReady = false;
  gm.ShowRewardedAd();
  EXPECT_TRUE(analytics.events.empty()) << "never reported ready: no request at all";

  ads.ReportReady("rewardedVideo");
  ads.requests.clear();
  gm.ShowRewardedAd();  // the network has no video to show just now
  ads.readyPlacements = {"rewardedVideo"};
  gm.ShowRewardedAd();
  EXPECT_EQ(ads.requests, (std::vector<std::string>{"Show rewardedVideo"}));
  const AnalyticsEvent sent = AnalyticsEvent::AdStart(true, AdvertisingNetwork::LocalTest)
                                  .With("Day", gm.Day())
                                  .With("Money", gm.Money())
                                  .With("Fruits", gm.FruitAmmount());
  EXPECT_EQ(analytics.events, (std::vector<AnalyticsEvent>{sent, sent}));

  // Field by field, as the file gets them: the day, the money and the stock the player has at the request.
  gm.SetDay(7);
  gm.SetMoney(12.5f);
  gm.SetFruitAmmount(33);
  analytics.lines.clear();
  gm.ShowRewardedAd();
  ASSERT_EQ(analytics.lines.size(), 1u);
  EXPECT_EQ(analytics.lines[0],
            R"({"event":"ad_start","parameters":{"rewarded":true,"network":"local_test"},)"
            R"("custom":{"Day":7,"Money":12.5,"Fruits":33}})");
}

TEST_F(SessionScenario, EscapeDuringADayTakesItBackAtItsEndKeepsIt) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  {
    // The reference is kept inside this block because the return to the menu replaces the session.
    GameManager& gm = s.session();
    // The stored number is the last completed day, so setting 6 makes StartLevel open day 7.
    gm.SetDay(6);
    gm.StartLevel();
    EXPECT_EQ(gm.Day(), 7);
  }
  s.PressEscape();
  s.Step();
  EXPECT_EQ(Prefs::GetInt("Day"), 6) << "the unfinished day 7 will be played again";
  EXPECT_EQ(s.session().Day(), 6);
  EXPECT_TRUE(s.session().mainMenu);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  {
    GameManager& gm = s.session();
    gm.StartLevel();
    s.ServeOpenOrder(LevelOfAngry::Happy);
    EXPECT_TRUE(gm.endDay);
  }
  s.PressEscape();  // while the end-of-day popup shows
  s.Step();
  EXPECT_EQ(Prefs::GetInt("Day"), 7);
  // One order and not two: the abandoned try at day 7 left nothing in the totals.
  EXPECT_EQ(Prefs::GetInt("OrderCount"), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Reputation"), 1);

  // In the menu Escape quits, and quitting saves the same way.
  s.PressEscape();
  EXPECT_TRUE(s.scene().quitRequested());
}

TEST_F(SessionScenario, TheGiftComesBackAfterSixHours) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  // 20 at the start plus 5 gives the 25 that is read back after the relaunch.
  s.session().AddMoney(5, false);

  // The argument is the hours spent away: 5 + 59/60 is one minute short of the limit, and the 6.0
  // further down reaches it.
  s.Relaunch(5.0 + 59.0 / 60.0);
  s.Step();
  EXPECT_FALSE(s.session().rewardAvailable) << "5 h 59 min after leaving: no gift";
  EXPECT_FALSE(s.prize().gameObject().activeSelf());
  EXPECT_FLOAT_EQ(s.session().Money(), 25) << "the money was kept";

  s.Relaunch(6.0);
  s.Step();
  EXPECT_TRUE(s.session().rewardAvailable) << "six hours after leaving: the gift";
  EXPECT_TRUE(s.prize().gameObject().activeSelf());
}

TEST_F(SessionScenario, RegainingFocusAfterSixHoursOpensTheGiftDuringPlay) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  s.session().StartLevel();
  // The clock is moved without stepping the scene, so the open order does not live through these
  // hours and the day stays unfinished.
  s.world.clock().Advance(6 * 3600.0);
  s.scene().SendApplicationFocus(false);
  // StartLevel had moved the day from 0 to 1, and the save takes that one back.
  EXPECT_EQ(Prefs::GetInt("Day"), 0) << "losing focus saves, with the unfinished day taken back";
  s.scene().SendApplicationFocus(true);
  EXPECT_TRUE(s.session().rewardAvailable);
  EXPECT_TRUE(s.prize().gameObject().activeSelf());
}

TEST_F(SessionScenario, AStoredLastLoginThatIsNotAMomentCountsAsAbsent) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  LogCapture log;
  // The callback plants the text as part of the relaunch, ahead of the new session's first step.
  // An absence of 0.1 hours is far below six, so the gift can only come from the unreadable
  // moment.
  s.Relaunch(0.1, [] { Prefs::SetString("LastLogin", "yesterday"); });
  s.Step();
  EXPECT_TRUE(s.session().rewardAvailable);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SessionScenario, TheTallyTruncatesPiecesAndCountsHazardsByHalf) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  GameManager& gm = s.session();
  EXPECT_FLOAT_EQ(gm.GetCurrentFruitTotal(FruitType::Mango), 0) << "no open order: 0";
  EXPECT_FLOAT_EQ(gm.GetCurrentFruitMaximum(FruitType::Hazzard), 1) << "no entry: 1, so no meter divides by 0";
  gm.StartLevel();
  const FruitType kind = gm.currentOrder->recipe->fruitAmmounts[0].fruit;
  gm.UpdateOrder(kind, 0.12345f);
  // The total per kind is given in thousandths, so 0.12345 reads as 0.123, while the order's
  // running amount keeps the full value.
  EXPECT_FLOAT_EQ(gm.GetCurrentFruitTotal(kind), 0.123f);
  EXPECT_FLOAT_EQ(gm.currentOrder->currentAmmount, 0.12345f);
  // A negative piece takes its amount back out through the same call and lowers both sums.
  gm.UpdateOrder(kind, -0.12345f);
  EXPECT_FLOAT_EQ(gm.GetCurrentFruitTotal(kind), 0);
  EXPECT_FLOAT_EQ(gm.currentOrder->currentAmmount, 0);
  // The hazard count keeps the full 2, but only 2 * 0.5 = 1 goes into the order's amount.
  gm.UpdateOrder(FruitType::Hazzard, 2);
  EXPECT_FLOAT_EQ(gm.currentOrder->hazzards, 2);
  EXPECT_FLOAT_EQ(gm.currentOrder->currentAmmount, 1);
  EXPECT_TRUE(gm.step3SatisfactionMeter->activeSelf());
  EXPECT_EQ(Prefs::GetInt("SatisfactionTutorial"), 1);
  const FruitType foreign = kind == FruitType::Kiwi ? FruitType::Uvas : FruitType::Kiwi;
  gm.UpdateOrder(foreign, 0.25f);
  EXPECT_EQ(gm.currentOrder->wrongAmmounts.size(), 1u) << "a kind the recipe lacks is kept apart";
  gm.UpdateOrder(foreign, 0.25f);
  ASSERT_EQ(gm.currentOrder->wrongAmmounts.size(), 1u) << "a second piece of it joins the first";
  EXPECT_FLOAT_EQ(gm.currentOrder->wrongAmmounts[0].ammount, 0.5f);
  // 1 from the hazards plus 0.25 + 0.25 of the foreign kind: wrong fruit fills the blender like
  // any other.
  EXPECT_FLOAT_EQ(gm.currentOrder->currentAmmount, 1.5f);
  // 1.5 + 0.5 = 2 meets the mixing limit. The tiny negative piece after it leaves 1.999, which
  // shows that mixing is switched off again when the amount drops.
  gm.UpdateOrder(kind, 0.5f);
  EXPECT_TRUE(gm.mixer->mixEnabled()) << "exactly 2 enables mixing";
  gm.UpdateOrder(kind, -0.001f);
  EXPECT_FALSE(gm.mixer->mixEnabled());
}

TEST_F(SessionScenario, MoneyStaysInWholeCents) {
  test::SessionScene s;
  s.Step();
  GameManager& gm = s.session();
  gm.SetMoney(0);
  // 10 * 0.35 + 20 * 0.33 = 3.5 + 6.6 = 10.1. Neither price has an exact binary form, so repeated
  // plain additions could drift away from whole cents.
  for (int i = 0; i < 10; ++i) gm.UserPay(0.35f);
  for (int i = 0; i < 20; ++i) gm.UserPay(0.33f);
  EXPECT_FLOAT_EQ(gm.Money(), 10.1f);
  EXPECT_EQ(gm.moneyText->text, "10.10");
}

TEST_F(SessionScenario, PromptsOpenOnceDuringADayAndTheOutOfMoneyPromptClosesWhenMoneyComes) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  GameManager& gm = s.session();
  gm.SetTutorialStep(5);
  gm.SetMoney(10);
  gm.StartLevel();
  s.Step(3);
  EXPECT_TRUE(gm.priceInGamePopup->gameObject().activeSelf());
  s.FinishClosing(*SessionPart<Popup>(gm.priceInGamePopup));
  gm.SetMoney(9.99f);
  gm.rewardAvailable = false;
  s.Step();
  EXPECT_TRUE(gm.noMoreMoneyPopup->gameObject().activeSelf());
  Popup& broke = *SessionPart<Popup>(gm.noMoreMoneyPopup);
  ASSERT_TRUE(broke.m_background);
  Image* dim = broke.m_background->GetComponent<Image>();
  s.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(dim->crossFadeAlpha(), 1) << "the background fades in on real time while the game is paused";
  gm.AddMoney(1, false);
  s.world.RunFor(0.1);
  EXPECT_LT(dim->crossFadeAlpha(), 0.9f) << "money of 10 or more closes the prompt: its background fades out";
}

TEST_F(SessionScenario, TheBuyPromptWaitsWhileAnotherPopupHoldsTheGame) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  GameManager& gm = s.session();
  gm.SetTutorialStep(5);
  gm.SetMoney(12);
  // The shop's purchase is being confirmed: the shop itself is hidden and the game is paused.
  Time::SetTimeScale(0);
  gm.StartLevel();
  // The same three steps open the prompt in the test before this one, where game time runs.
  s.Step(3);
  EXPECT_FALSE(gm.priceInGamePopup->gameObject().activeSelf());
  Time::SetTimeScale(1);
  // Only the time scale has changed since the last check: the prompt was put off, not dropped, and
  // opens on the next step.
  s.Step();
  EXPECT_TRUE(gm.priceInGamePopup->gameObject().activeSelf());
}

}  // namespace
}  // namespace jb
