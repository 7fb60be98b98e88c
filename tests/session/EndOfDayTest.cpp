// The end of a day on the real session: each customer's card judges the drink, pays coin by coin through the
// ticket or leaves, on a stepped clock, two days in a row. Each row is the customers of the two days; every day
// end checks the points, the failure, the stars, the reputation text, the running totals, the day's earnings and
// the tip queue, and once the session is gone, what it stored.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "customers/CustomerScene.h"
#include "customers/StarsFillUI.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/TextLabel.h"

namespace jb::test {
namespace {

// One letter per customer of the day, in the order they are served:
//   H happy (a perfect drink), N normal (a drink of quality 0.5), A angry (a bad drink),
//   T timed out while being served, W timed out while still waiting (never served).
struct Day {
  std::string customers;
  float points;
  bool failed;
  const char* reputationText;
};

struct Row {
  const char* what;
  int lastDay;  // the day completed before the first of the two
  Day first, second;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

constexpr float kPrice = 2.5f;  // every recipe of the scene
constexpr float kStartMoney = 20;

int Paying(const std::string& customers) {
  int n = 0;
  for (char c : customers) n += c == 'H' || c == 'N';
  return n;
}

// Gives the customer of card `i` one second of patience left, as if they had waited that long.
void RunOutOfPatience(CustomerScene& s, size_t i) {
  OrderUI& card = s.card(static_cast<int>(i));
  card.totalTime = card.currentTime + 1;
}

// Plays the open day with the customers as written, until it ends.
void PlayDay(CustomerScene& s, const std::string& customers) {
  GameManager& gm = s.session();
  ASSERT_EQ(static_cast<size_t>(gm.levelOrderCount), customers.size()) << customers;
  // Waiting customers who give up go first, while the first order is open.
  std::vector<size_t> waiting;
  for (size_t i = 0; i < customers.size(); ++i)
    if (customers[i] == 'W') waiting.push_back(i), RunOutOfPatience(s, i);
  if (!waiting.empty()) {
    const bool gone = s.RunUntil(
        [&] {
          for (size_t i : waiting)
            if (s.card(static_cast<int>(i)).gameObject().activeSelf()) return false;
          return true;
        },
        10);
    ASSERT_TRUE(gone) << "waiting customers of " << customers << " never left";
  }
  for (char c : customers) {
    if (c == 'W') continue;
    ASSERT_TRUE(gm.currentOrder) << customers;
    s.world.RunFor(1);  // the ticket and the card come in while the fruit is cut
    const int order = gm.Order();
    if (c == 'T') {
      RunOutOfPatience(s, static_cast<size_t>(gm.currentOrder->ID));
    } else {
      gm.currentOrder->satisfactionLevel = c == 'H' ? 1.0f : c == 'N' ? 0.5f : 0.0f;
      gm.EndOrder();
      gm.OrderServed();
    }
    ASSERT_TRUE(s.RunUntil([&] { return gm.endDay || gm.Order() != order; }, 15))
        << "customer " << c << " of " << customers << " never left";
  }
  ASSERT_TRUE(gm.endDay) << customers;
}

class EndOfDay : public ::testing::TestWithParam<Row> {};

TEST_P(EndOfDay, RatingPointsTotalsAndWhatIsStored) {
  const Row& row = GetParam();
  CustomerScene s;
  GameManager& gm = s.session();
  // The end-of-day pieces the session writes into.
  gm.starsPopup = s.scene().Create({.name = "StarsPopup"}).AddComponent<StarsFillUI>();
  gm.stars = s.scene().Create({.name = "Stars"}).AddComponent<StarsFillUI>();
  gm.levelReputationPopupText = s.scene().Create({.name = "LevelReputation"}).AddComponent<TextLabel>();
  gm.levelEarningsPopupText = s.scene().Create({.name = "LevelEarnings"}).AddComponent<TextLabel>();

  float reputation = 0, money = kStartMoney, tipsGranted = 0;
  int orderCount = 0;
  int day = row.lastDay;
  s.StartDay(row.lastDay);
  for (const Day* d : {&row.first, &row.second}) {
    const std::string at = std::string(row.what) + ", customers " + d->customers;
    if (d == &row.second) {
      gm.NewDay();
      s.world.Step();
      EXPECT_FLOAT_EQ(gm.LevelEarnings(), 0) << at << ": a new day starts with no earnings";
      EXPECT_TRUE(gm.ordersWithTip.empty()) << at;
    }
    day += row.first.failed && d == &row.second ? 0 : 1;
    EXPECT_EQ(gm.Day(), day) << at;
    PlayDay(s, d->customers);
    if (HasFatalFailure()) return;

    const float orders = static_cast<float>(d->customers.size());
    reputation += d->points;
    orderCount += static_cast<int>(d->customers.size());
    const int paying = Paying(d->customers);
    money += kPrice * static_cast<float>(paying);
    EXPECT_FLOAT_EQ(gm.currentLevelReputation, d->points) << at;
    EXPECT_EQ(gm.levelFailed, d->failed) << at;
    EXPECT_FLOAT_EQ(gm.starsPopup->ammount, d->points / orders) << at << ": the day's stars are its rating";
    EXPECT_FLOAT_EQ(gm.stars->ammount, reputation / static_cast<float>(orderCount)) << at << ": the overall stars";
    EXPECT_EQ(gm.levelReputationPopupText->text, d->reputationText) << at;
    EXPECT_FLOAT_EQ(gm.Reputation(), reputation) << at;
    EXPECT_EQ(gm.OrderCount(), orderCount) << at;
    EXPECT_FLOAT_EQ(gm.LevelEarnings(), kPrice * static_cast<float>(paying)) << at;
    EXPECT_EQ(gm.levelEarningsPopupText->text, "$" + GameManager::FormatMoney(kPrice * static_cast<float>(paying))) << at;
    EXPECT_FLOAT_EQ(gm.Money(), money) << at << ": the payments; the tips show as they are paid out";
    // Happy and normal customers are queued for the end-of-day popup, in the order served; only happy ones tip.
    std::vector<float> tips;
    for (char c : d->customers)
      if (c == 'H' || c == 'N') tips.push_back(c == 'H' ? kPrice * 0.1f : 0.0f);
    ASSERT_EQ(gm.ordersWithTip.size(), tips.size()) << at;
    for (size_t i = 0; i < tips.size(); ++i) EXPECT_FLOAT_EQ(gm.ordersWithTip[i].tip, tips[i]) << at << " #" << i;
    // The tips are the player's from the end of the day, before any payout shows them.
    for (float tip : tips) tipsGranted += tip;
    EXPECT_NEAR(gm.LedgerMoney(), money + tipsGranted, 0.005) << at;
  }

  s.world.Restart([](Scene&) {});  // the game is left: the session saves as it goes
  EXPECT_EQ(Prefs::GetInt("Day"), day) << row.what << ": the ended day counts as completed";
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Reputation"), reputation) << row.what;
  EXPECT_EQ(Prefs::GetInt("OrderCount"), orderCount) << row.what;
  EXPECT_NEAR(Prefs::GetFloat("Money"), money + tipsGranted, 0.005) << row.what << ": with the tips never paid out";
}

INSTANTIATE_TEST_SUITE_P(
    TwoDays, EndOfDay,
    ::testing::Values(
        // One happy and two angry: exactly a third fails, and the same day comes again.
        Row{"AThirdFailsThenTheDayIsPlayedAgain", 30, {"HAA", 1, true, "+0"}, {"HHN", 2.5f, false, "+3"}},
        // Normal customers count half a point: two of them and an angry one are a third too.
        Row{"TwoNormalAndAnAngryAreAThird", 40, {"NNA", 1, true, "+0"}, {"HWN", 1.5f, false, "+0"}},
        // 1.5 of 4 is 0.375: above a third, so the day passes; a timed-out customer counts nothing.
        Row{"ThreeEighthsPasses", 120, {"HNAT", 1.5f, false, "+0"}, {"HHHH", 4, false, "+3"}},
        // A rating of 0.5 passes and, rounded half to even, shows +0; a customer who gave up waiting still
        // counts among the day's orders.
        Row{"AHalfPassesAndShowsNothing", 10, {"NN", 1, false, "+0"}, {"HW", 1, false, "+0"}},
        Row{"EveryoneHappyThenEveryoneGone", 29, {"HH", 2, false, "+3"}, {"TWT", 0, true, "+0"}}),
    [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace jb::test
