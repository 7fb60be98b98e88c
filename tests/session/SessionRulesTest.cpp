// The session's rules that are plain functions of the day: orders per day, band levels, patience, variance,
// adverts, and the texts of money and reputation.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "session/GameManager.h"
#include "session/SessionScene.h"

namespace jb {
namespace {

TEST(SessionRules, OrdersPerDay) {
  const std::pair<int, int> cases[] = {{3, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3}, {120, 3}, {121, 4}, {500, 4}};
  for (auto [day, orders] : cases) EXPECT_EQ(GameManager::OrdersForDay(day), orders) << "day " << day;
}

TEST(SessionRules, BaseLevelAndSeparation) {
  struct Case {
    int day, i, level, separation;
  };
  const Case cases[] = {
      {5, 3, 1, 0},   {6, 1, 2, 1},    {10, 1, 2, 5},   {11, 1, 1, 0},   {11, 2, 2, 0},   {20, 4, 4, 9},
      {21, 1, 2, 0},  {31, 3, 2, 0},   {45, 1, 1, 14},  {46, 1, 2, 0},   {60, 3, 3, 14},  {61, 1, 2, 0},
      {80, 3, 3, 19}, {81, 1, 3, 0},   {100, 3, 4, 19}, {101, 1, 4, 0},  {121, 1, 3, 0},  {150, 4, 4, 29},
      {151, 1, 4, 0}, {200, 2, 4, 49}, {201, 1, 5, 0},  {300, 4, 5, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameManager::BaseLevel(c.day, c.i), c.level) << "day " << c.day << " order " << c.i;
    EXPECT_EQ(GameManager::Separation(c.day), c.separation) << "day " << c.day;
  }
}

TEST(SessionRules, AdvertAfterTheDay) {
  for (int day : {7, 14, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 72, 75, 80, 84})
    EXPECT_TRUE(GameManager::InterstitialAfterDay(day)) << "day " << day;
  for (int day : {1, 6, 20, 21, 48, 51})
    EXPECT_FALSE(GameManager::InterstitialAfterDay(day)) << "day " << day;
}

TEST(SessionRules, MoneyTexts) {
  const std::pair<float, const char*> cases[] = {{0.5f, "0.50"}, {12, "12.00"}, {0, "0.00"}, {20, "20.00"}, {9.99f, "9.99"}};
  for (auto [amount, text] : cases) EXPECT_EQ(GameManager::FormatMoney(amount), text);
}

// The variance's shares, measured over many draws with a fixed seed.
TEST(SessionRules, VarianceKeepsOrLowersTheLevelByTheSeparation) {
  test::SessionScene s;
  GameManager& gm = s.session();
  struct Case {
    int separation;
    double keep, lowerOne, lowerTwo;
  };
  const Case cases[] = {{0, 0.5, 0.4, 0.1}, {19, 0.5, 0.4, 0.1}, {20, 0.9, 0.0, 0.1}, {45, 0.95, 0.04, 0.01}};
  for (const Case& c : cases) {
    Random::InitState(3);
    std::map<int, int> seen;
    const int draws = 20000;
    for (int k = 0; k < draws; ++k) seen[gm.Variance(4, c.separation)]++;
    EXPECT_NEAR(seen[4] / double(draws), c.keep, 0.02) << "separation " << c.separation;
    EXPECT_NEAR(seen[3] / double(draws), c.lowerOne, 0.02) << "separation " << c.separation;
    EXPECT_NEAR(seen[2] / double(draws), c.lowerTwo, 0.02) << "separation " << c.separation;
  }
  // The level never leaves 1..5, however far it is lowered.
  Random::InitState(5);
  std::map<int, int> low;
  for (int k = 0; k < 2000; ++k) low[gm.Variance(2, 0)]++;
  EXPECT_EQ(low.size(), 2u) << "level 2 stays or becomes 1, never 0";
  EXPECT_GT(low[1], 0);
  EXPECT_EQ(low[0] + low[-1], 0);
  for (int k = 0; k < 200; ++k) EXPECT_EQ(gm.Variance(1, 0), 1);
}

// Patience by the order's place in the day: a drawn value of 100 to 200, less half the start delay and half
// the day (at most 70), with a floor for every place after the first. Late days and long delays draw values
// below the floors, so each floor is seen to act, and never a value between a floor and where it applies.
TEST(SessionRules, PatienceByPositionOfTheOrder) {
  test::SessionScene s;
  GameManager& gm = s.session();
  struct Case {
    size_t position;  // orders already made that day
    float floor;      // what a value below `below` becomes (none for the first order)
    float below;
  };
  const Case cases[] = {{0, 0, 0}, {1, 40, 40}, {2, 50, 50}, {3, 60, 70}, {4, 100, 100}};
  struct Setting {
    int day;
    float startDelay;
    float lowest, highest;  // the drawn value's range
  };
  const Setting settings[] = {{150, 0, 30, 130}, {1, 190, 5, 105}};
  for (const Setting& at : settings) {
    gm.SetDay(at.day);
    Random::InitState(9);
    for (const Case& c : cases) {
      const std::string where = "day " + std::to_string(at.day) + ", delay " + std::to_string(at.startDelay) +
                                ", order " + std::to_string(c.position + 1);
      int floors = 0, above = 0;
      for (int k = 0; k < 400; ++k) {
        gm.orders.assign(c.position, Order{});
        const float v = gm.GetMaximumWaitingTime(at.startDelay);
        EXPECT_LE(v, std::max(at.highest, c.floor)) << where;
        if (c.position == 0) {
          EXPECT_GE(v, at.lowest) << where;
          floors += v < at.lowest + 10;
        } else {
          EXPECT_TRUE(v == c.floor || v >= c.below) << where << ": " << v;
          floors += v == c.floor;
        }
        above += v > std::max(c.below, at.lowest + 10);
      }
      EXPECT_GT(floors, 0) << where << ": the floor (or the low end) is reached";
      EXPECT_GT(above, 0) << where << ": values above it are kept";
    }
  }
  gm.orders.clear();
}

// The customers of a day, as the session makes them: each order's recipe and patience.
std::vector<std::string> OrdersOfDay(GameManager& gm, int day) {
  gm.SetDay(day);
  gm.orders.clear();
  gm.CreateOrders();
  std::vector<std::string> made;
  for (const Order& o : gm.orders) made.push_back(o.recipe->name + " " + std::to_string(o.maximumWaitingTime));
  gm.orders.clear();
  return made;
}

// A player who throws more fruit (the spawner draws from the engine's generator) or fails a day and plays it
// again meets the same customers on the next days as one who does neither.
TEST(SessionRules, TheOrdersOfADayDependOnlyOnTheSeedAndTheDay) {
  std::map<int, std::vector<std::string>> plain;
  {
    test::SessionScene s;
    for (int day = 3; day <= 150; ++day) plain[day] = OrdersOfDay(s.session(), day);
  }
  test::SessionScene s;  // the same seed
  GameManager& gm = s.session();
  std::map<int, std::vector<std::string>> busy;
  for (int day = 3; day <= 150; ++day) {
    for (int k = 0; k < day * 7; ++k) Random::NextBits();
    busy[day] = OrdersOfDay(gm, day);
    if (day % 4 == 0) {
      // A failed day is played again: it draws on, so its customers may differ from the first time.
      const std::vector<std::string> again = OrdersOfDay(gm, day);
      EXPECT_NE(again, busy[day]) << "day " << day << " replayed";
    }
  }
  EXPECT_EQ(busy, plain);
  // Another seed, other customers.
  Random::InitState(77);
  s.Relaunch();
  std::map<int, std::vector<std::string>> other;
  for (int day = 3; day <= 150; ++day) other[day] = OrdersOfDay(s.session(), day);
  EXPECT_NE(other, plain);
}

}  // namespace
}  // namespace jb
