// The session's rules that are plain functions of the day: orders per day, band levels, patience, variance,
// adverts, and the texts of money and reputation.

#include <gtest/gtest.h>

#include <map>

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
  EXPECT_EQ(gm.Variance(1, 0) >= 1, true) << "never below level 1";
}

TEST(SessionRules, PatienceByPositionOfTheOrder) {
  test::SessionScene s;
  GameManager& gm = s.session();
  gm.SetDay(150);
  Random::InitState(9);
  for (int k = 0; k < 500; ++k) {
    gm.orders.clear();
    const float first = gm.GetMaximumWaitingTime(0);
    EXPECT_GE(first, 30.0f);
    EXPECT_LE(first, 130.0f);
    gm.orders.resize(3);
    const float fourth = gm.GetMaximumWaitingTime(0);
    EXPECT_TRUE(fourth == 60.0f || fourth >= 70.0f) << fourth;
    gm.orders.resize(1);
    EXPECT_GE(gm.GetMaximumWaitingTime(0), 40.0f);
    gm.orders.resize(4);
    EXPECT_GE(gm.GetMaximumWaitingTime(0), 100.0f);
  }
  gm.orders.clear();
}

}  // namespace
}  // namespace jb
