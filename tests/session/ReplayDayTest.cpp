// A day played again from the menu: it is played as that day, but only the money, the fruit and the day's best
// row come out of it. The player here has ended day 7 with some reputation and a best row for days 3 and 5;
// every check reads the store, as the next launch (or a launch after a kill) would.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "scene/SessionPart.h"
#include "session/SessionScene.h"
#include "session/StoredProgress.h"
#include "support/FakeAdNetwork.h"
#include "support/ForwardingStore.h"
#include "support/RecordingAnalyticsSink.h"

namespace jb {
namespace {

constexpr int32_t kLastDay = 7;
constexpr float kReputation = 9.5f;
constexpr int32_t kOrderCount = 11;

void StorePlayer(int32_t day) {
  Prefs::SetInt("Day", day);
  Prefs::SetFloat("Money", 30);
  Prefs::SetFloat("Reputation", kReputation);
  Prefs::SetInt("OrderCount", kOrderCount);
  Prefs::SetInt("FruitAmmount", 400);
  Prefs::SetInt("TutorialStep", 6);
  Prefs::SetString("BestRows", "3:50;5:100");
}

// What the store holds of the progress that a replay must leave alone.
struct Kept {
  int32_t day;
  float reputation;
  int32_t orderCount;
  int32_t tutorialStep;
  static Kept Stored() {
    return {Prefs::GetInt("Day"), Prefs::GetFloat("Reputation"), Prefs::GetInt("OrderCount"),
            Prefs::GetInt("TutorialStep")};
  }
};

void ExpectUntouched(const char* when) {
  const Kept k = Kept::Stored();
  EXPECT_EQ(k.day, kLastDay) << when;
  EXPECT_FLOAT_EQ(k.reputation, kReputation) << when;
  EXPECT_EQ(k.orderCount, kOrderCount) << when;
  EXPECT_EQ(k.tutorialStep, 6) << when;
}

class ReplayDay : public ::testing::Test {
 protected:
  void SetUp() override {
    I18n::Reset();
    I18n::LoadLanguage("en");
  }
  // A player who has ended `day`, in the menu with no gift due.
  void Launch(test::SessionScene& s, int32_t day = kLastDay) {
    // The first launch's gift was offered moments ago: none is due now.
    s.Relaunch(0, [day] { StorePlayer(day); });
    s.Step();
    if (s.prize().gameObject().activeSelf()) s.FinishClosing(s.prize());
  }
};

TEST_F(ReplayDay, APassedReplayKeepsOnlyItsMoneyFruitAndBestRow) {
  test::FakeAdNetwork ads;
  test::RecordingAnalyticsSink analytics;
  test::SessionScene s(1.8e9, {.ads = &ads, .analytics = &analytics});
  Launch(s);
  GameManager& gm = s.session();
  ASSERT_EQ(gm.Day(), kLastDay);

  ASSERT_TRUE(gm.StartReplay(kLastDay));
  EXPECT_TRUE(gm.Replaying());
  EXPECT_EQ(gm.Day(), kLastDay) << "played as that day";
  EXPECT_EQ(gm.ProgressDay(), kLastDay);
  EXPECT_EQ(gm.levelOrderCount, GameManager::OrdersForDay(kLastDay));
  EXPECT_NE(analytics.lines.back().find("LEVEL_START"), std::string::npos) << analytics.lines.back();
  EXPECT_NE(analytics.lines.back().find(std::to_string(kLastDay)), std::string::npos) << analytics.lines.back();

  // Anything saved mid-day (a purchase, the app sent to the background) is what a kill would leave.
  gm.OnApplicationPause(true);
  ExpectUntouched("saved mid-replay");
  EXPECT_EQ(Prefs::GetString("BestRows"), "3:50;5:100");

  const size_t shown = ads.requests.size();
  while (gm.currentOrder) s.ServeOpenOrder(LevelOfAngry::Happy);
  EXPECT_TRUE(gm.endDay);
  EXPECT_FALSE(gm.levelFailed);
  EXPECT_FLOAT_EQ(gm.starsPopup->ammount, 1);
  EXPECT_NE(std::find(ads.requests.begin() + static_cast<std::ptrdiff_t>(shown), ads.requests.end(), "Show"),
            ads.requests.end())
      << "day 7 ends with a full-screen advert, replayed or not";
  EXPECT_FLOAT_EQ(gm.Reputation(), kReputation) << "a replay's rating enters no total";
  EXPECT_EQ(gm.OrderCount(), kOrderCount);
  ExpectUntouched("saved at the replay's end");
  EXPECT_EQ(Prefs::GetString("BestRows"), "3:50;5:100;7:100");
  EXPECT_GT(Prefs::GetFloat("Money"), 30) << "what the replay earned is kept";
  EXPECT_NE(gm.nextDayText->text.find(std::to_string(kLastDay + 1)), std::string::npos)
      << "the popup leads on to the player's own next day: " << gm.nextDayText->text;

  gm.NewDay();
  s.FinishClosing(*SessionPart<Popup>(gm.endLevelPopup));
  EXPECT_FALSE(gm.Replaying());
  EXPECT_EQ(gm.Day(), kLastDay + 1);
  EXPECT_EQ(gm.ProgressDay(), kLastDay + 1);
}

// What a kill leaves is what the last flush of the store held: a store that notes the progress at every flush.
class FlushNotingStore final : public test::ForwardingStore {
 public:
  std::vector<Kept> flushed;
  void Save() override {
    flushed.push_back({GetInt("Day", -1), GetFloat("Reputation", -1), GetInt("OrderCount", -1),
                       GetInt("TutorialStep", -1)});
  }
};

TEST_F(ReplayDay, NoFlushOfTheStoreDuringAReplayHoldsItsDayOrItsRating) {
  test::SessionScene s;
  Launch(s);
  GameManager& gm = s.session();
  FlushNotingStore store;
  struct Bound {
    explicit Bound(KeyValueStore& st) { Prefs::Bind(&st); }
    ~Bound() { Prefs::Bind(nullptr); }
  } bound(store);
  ASSERT_TRUE(gm.StartReplay(4));
  gm.OnApplicationPause(true);                     // sent to the background
  gm.OnApplicationFocus(false);
  gm.AddFruits(50, false);
  gm.SaveProgress(false);                          // as a purchase saves
  while (gm.currentOrder) s.ServeOpenOrder(LevelOfAngry::Happy);  // the day's end saves
  gm.OnApplicationPause(true);                     // during the end-of-day popup
  ASSERT_GE(store.flushed.size(), 4u);
  for (size_t i = 0; i < store.flushed.size(); ++i) {
    const Kept& k = store.flushed[i];
    EXPECT_EQ(k.day, kLastDay) << "flush " << i;
    EXPECT_FLOAT_EQ(k.reputation, kReputation) << "flush " << i;
    EXPECT_EQ(k.orderCount, kOrderCount) << "flush " << i;
    EXPECT_EQ(k.tutorialStep, 6) << "flush " << i;
  }
}

TEST_F(ReplayDay, AReplayDrawsTheSameCustomersAsTheDayItself) {
  // The same seed, one session playing day 5 for the first time and then one playing it again.
  std::string recipe;
  float patience = 0;
  {
    test::SessionScene first;
    Launch(first, 4);
    first.session().StartLevel();
    ASSERT_EQ(first.session().Day(), 5);
    recipe = first.session().currentOrder->recipe->name;
    patience = first.session().currentOrder->maximumWaitingTime;
  }
  test::SessionScene again;
  Launch(again, kLastDay);
  ASSERT_TRUE(again.session().StartReplay(5));
  EXPECT_EQ(again.session().currentOrder->recipe->name, recipe);
  EXPECT_FLOAT_EQ(again.session().currentOrder->maximumWaitingTime, patience);
}

TEST_F(ReplayDay, AFailedReplayKeepsTheBetterRowAndIsOfferedAgain) {
  test::SessionScene s;
  Launch(s);
  GameManager& gm = s.session();
  ASSERT_TRUE(gm.StartReplay(5));
  while (gm.currentOrder) s.ServeOpenOrder(LevelOfAngry::Angry);
  EXPECT_TRUE(gm.levelFailed);
  ExpectUntouched("after a failed replay");
  EXPECT_EQ(Prefs::GetString("BestRows"), "3:50;5:100") << "a worse row does not replace the best";
  gm.NewDay();
  EXPECT_TRUE(gm.Replaying()) << "the failed day is played again as a replay";
  EXPECT_EQ(gm.Day(), 5);
  ExpectUntouched("when it starts again");
}

TEST_F(ReplayDay, LeavingAReplayLeavesTheProgressAsItWas) {
  struct Way {
    const char* what;
    void (*leave)(test::SessionScene&);
  };
  const Way ways[] = {
      {"the menu button", [](test::SessionScene& s) {
         s.session().ReturnToMenu();
         s.Step();
       }},
      {"the back key", [](test::SessionScene& s) {
         s.PressEscape();
         s.Step();
       }},
      {"quitting the game", [](test::SessionScene& s) { s.Relaunch(); }},
      {"quitting at the failed day's end", [](test::SessionScene& s) {
         while (s.session().currentOrder) s.ServeOpenOrder(LevelOfAngry::Angry);
         s.Relaunch();
       }},
  };
  for (const Way& way : ways) {
    test::SessionScene s;
    Launch(s);
    ASSERT_TRUE(s.session().StartReplay(3)) << way.what;
    way.leave(s);
    ExpectUntouched(way.what);
    EXPECT_EQ(s.session().Day(), kLastDay) << way.what;
    EXPECT_FALSE(s.session().Replaying()) << way.what;
    EXPECT_EQ(StoredProgress::Read().bestRows.count(3), 1u) << way.what;
    EXPECT_EQ(StoredProgress::Read().bestRows.at(3), 50) << way.what << ": day 3's row is as it was";
  }
}

TEST_F(ReplayDay, OnlyEndedDaysFromTheThirdAreOfferedFromTheMenu) {
  test::SessionScene s;
  Launch(s);
  GameManager& gm = s.session();
  struct Case {
    int32_t day;
    bool offered;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}, Case{kLastDay, true},
                       Case{kLastDay + 1, false}, Case{-4, false}})
    EXPECT_EQ(gm.CanReplay(c.day), c.offered) << "day " << c.day;
  LogCapture log;
  EXPECT_FALSE(gm.StartReplay(2));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  EXPECT_EQ(gm.Day(), kLastDay);
  EXPECT_TRUE(gm.isInMenu) << "a refused replay starts nothing";
  gm.StartLevel();
  EXPECT_FALSE(gm.CanReplay(3)) << "not while a day is played";
}

}  // namespace
}  // namespace jb
