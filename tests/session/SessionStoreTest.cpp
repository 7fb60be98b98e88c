// What the session reads from the store and when it writes it back: stored values outside what play can reach
// are brought into range with one warning each, a last login in the future counts from now, and the ended day
// is saved when it ends and again once its payout is over, so a crash loses at most the day being played.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "session/SessionScene.h"
#include "session/StoredMoment.h"
#include "support/ForwardingStore.h"
#include "scene/SessionPart.h"

namespace jb {
namespace {

class SessionStore : public ::testing::Test {
 protected:
  void SetUp() override {
    I18n::Reset();
    I18n::LoadLanguage("en");
  }
};

constexpr float kInf = std::numeric_limits<float>::infinity();

struct StoredValueCase {
  const char* key;
  std::variant<int32_t, float> stored;
  std::function<double(GameManager&)> field;
  double played;  // what the session plays on, and saves back
};

// Each stored value outside its range, and one inside it, on a relaunch.
TEST_F(SessionStore, StoredValuesAreBroughtIntoRangeWithOneWarningEach) {
  auto day = [](GameManager& gm) { return gm.Day(); };
  auto money = [](GameManager& gm) { return gm.Money(); };
  auto fruit = [](GameManager& gm) { return gm.FruitAmmount(); };
  auto step = [](GameManager& gm) { return gm.TutorialStep(); };
  auto orders = [](GameManager& gm) { return gm.OrderCount(); };
  auto reputation = [](GameManager& gm) { return gm.Reputation(); };
  const StoredValueCase cases[] = {
      {"Day", int32_t{2147483647}, day, 1'000'000},
      {"Day", int32_t{-3}, day, 0},
      {"OrderCount", int32_t{2147483647}, orders, 1'000'000},
      {"OrderCount", int32_t{-1}, orders, 0},
      {"Money", -50.0f, money, 0},
      {"Money", kInf, money, 20},
      {"Money", -kInf, money, 20},
      {"Money", std::nanf(""), money, 20},
      {"Reputation", kInf, reputation, 0},
      {"Reputation", std::nanf(""), reputation, 0},
      {"FruitAmmount", int32_t{-1}, fruit, 0},
      {"FruitAmmount", int32_t{2'000'000'000}, fruit, 10'000'000},
      {"TutorialStep", int32_t{999}, step, 6},
      {"TutorialStep", int32_t{0}, step, 1},
  };
  for (const StoredValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " +
                 std::visit([](auto v) { return std::to_string(v); }, c.stored));
    test::SessionScene s;
    s.Step();
    LogCapture log;
    s.Relaunch(0.1, [&] {
      if (const auto* i = std::get_if<int32_t>(&c.stored))
        Prefs::SetInt(c.key, *i);
      else
        Prefs::SetFloat(c.key, std::get<float>(c.stored));
    });
    s.Step();  // the labels show the day and money: no overflow there
    GameManager& gm = s.session();
    EXPECT_DOUBLE_EQ(c.field(gm), c.played);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << log.text();

    gm.SaveProgress(false);
    const double saved = std::holds_alternative<int32_t>(c.stored)
                             ? static_cast<double>(Prefs::GetInt(c.key, -7))
                             : static_cast<double>(Prefs::GetFloat(c.key, -7));
    EXPECT_DOUBLE_EQ(saved, c.played) << "saved back as played";
  }

  // Values in range are played as stored, without a word.
  test::SessionScene s;
  s.Step();
  LogCapture log;
  s.Relaunch(0.1, [] {
    Prefs::SetInt("Day", 1'000'000);
    Prefs::SetFloat("Money", 0);
    Prefs::SetInt("TutorialStep", 6);
    Prefs::SetInt("FruitAmmount", 10'000'000);
  });
  s.Step();
  EXPECT_EQ(s.session().Day(), 1'000'000);
  EXPECT_EQ(s.session().FruitAmmount(), 10'000'000);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

// A clock turned back and forward again gives no extra gift: the six hours run from the latest moment the game
// has seen, and while the clock reads earlier than that no gift is due.
TEST_F(SessionStore, ALastLoginInTheFutureHoldsTheGiftUntilSixHoursAfterIt) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  LogCapture log;
  const double twoHours = 2 * 3600.0;
  double ahead = 0;
  s.Relaunch(0.1, [&] {
    ahead = Time::UtcUnixNow() + twoHours;
    Prefs::SetString("LastLogin", moment::ToText(ahead));
  });
  s.Step();
  EXPECT_FALSE(s.session().rewardAvailable);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  s.Relaunch(0);  // leaving writes the moment it has seen, not the clock's earlier one
  const std::optional<double> kept = moment::Parse(Prefs::GetString("LastLogin"));
  ASSERT_TRUE(kept);
  EXPECT_NEAR(*kept, ahead, 1.0);

  s.Relaunch(6.0);
  s.Step();
  EXPECT_FALSE(s.session().rewardAvailable) << "six hours after the earlier clock, but not after the moment seen";
  s.Relaunch(6.0);  // left at a clock past the moment seen: the six hours run from then, as always
  s.Step();
  EXPECT_TRUE(s.session().rewardAvailable);
}

// The in-memory store, counting flushes.
class CountingStore final : public test::ForwardingStore {
 public:
  int saves = 0;
  void Save() override { ++saves; }
};

// A game killed during the end-of-day popup, or after it, keeps the ended day with its tips; nothing waits for
// the session to be destroyed.
TEST_F(SessionStore, AnEndedDayIsSavedAtItsEndAndAgainAfterItsPayout) {
  test::SessionScene s;
  s.Step();
  s.FinishClosing(s.prize());
  CountingStore store;
  struct Bound {
    explicit Bound(KeyValueStore& st) { Prefs::Bind(&st); }
    ~Bound() { Prefs::Bind(nullptr); }
  } bound(store);
  GameManager& gm = s.session();
  gm.SetDay(6);
  gm.StartLevel();
  ASSERT_EQ(gm.Day(), 7);
  while (gm.currentOrder) s.ServeOpenOrder(LevelOfAngry::Happy);
  ASSERT_TRUE(gm.endDay);

  EXPECT_GE(store.saves, 1) << "saved and flushed when the day ends";
  EXPECT_EQ(store.GetInt("Day", -1), 7);
  EXPECT_EQ(store.GetInt("OrderCount", -1), gm.OrderCount());
  EXPECT_FLOAT_EQ(store.GetFloat("Reputation", -1), gm.Reputation());
  EXPECT_FALSE(store.HasKey("LastLogin")) << "only leaving the game and the gift write it";
  EndLevelPopup& popup = *SessionPart<EndLevelPopup>(gm.endLevelPopup);
  const float ledger = gm.LedgerMoney();
  ASSERT_GT(ledger, gm.Money()) << "happy customers leave tips, still to be shown paid";
  EXPECT_FLOAT_EQ(store.GetFloat("Money", -1), ledger) << "the day's tips are saved with the day";

  // The payout, as the tip panel's animations drive it, only shows what is saved already.
  const int savesAtEnd = store.saves;
  for (int tips = 0; gm.Money() < ledger && tips < 10; ++tips) {
    popup.NextTipAnimationFinished();
    for (int coins = 0; popup.currentOrder.tip > 0 && coins < 100; ++coins) popup.AddCoinAnimationEnded();
    popup.AddCoinAnimationEnded();
    popup.NextTip();
  }
  ASSERT_FLOAT_EQ(gm.Money(), ledger);
  EXPECT_EQ(store.saves, savesAtEnd) << "nothing new to save once the payout is over";
  EXPECT_FLOAT_EQ(store.GetFloat("Money", -1), gm.Money());
  EXPECT_EQ(store.GetInt("Day", -1), 7);
}

}  // namespace
}  // namespace jb

namespace jb {
namespace {

// The two switches are saved and read back each as itself: with differing values a mix-up would show.
TEST(SessionSwitches, VibrationAndNotificationsAreSavedAndReadBackApart) {
  test::SessionScene s;
  s.Step();
  for (const bool vibration : {false, true}) {
    s.session().vibrationActive = vibration;
    s.session().notificationsActive = !vibration;
    s.Relaunch();
    s.Step();
    EXPECT_EQ(s.session().vibrationActive, vibration);
    EXPECT_EQ(s.session().notificationsActive, !vibration);
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), vibration ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt("Notification", -1), vibration ? 0 : 1);
  }
}

}  // namespace
}  // namespace jb
