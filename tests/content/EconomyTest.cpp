// The shipped economy: in every band a drink served well earns more than the fruit it used costs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ContentLoader.h"
#include "platform/device/Resources.h"

namespace jb {
namespace {

// Fruit thrown for one good drink. The spawner deals the recipe's kinds evenly, so collecting the kind
// that needs the most whole fruit means letting as many of each other kind fly by; each costs stock.
int FruitThrownFor(const Recipe& recipe, const GameContent& content) {
  int most = 0;
  for (const auto& part : recipe.fruitAmmounts) {
    const float mass = content.Fruit(part.fruit)->mass;
    most = std::max(most, static_cast<int>(std::ceil(part.ammount / mass - 0.01f)));
  }
  return most * static_cast<int>(recipe.fruitAmmounts.size());
}

TEST(Economy, EveryBandPaysMoreThanItsFruitCosts) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  const ContentResult result = ContentLoader().Load();
  ASSERT_TRUE(result) << result.error;
  const GameContent& c = *result.content;

  // The cheapest offer is the one a player short of money buys; it is also the dearest per fruit.
  const ShopOffer& cheapest = *std::min_element(c.offers.begin(), c.offers.end(),
                                                [](const ShopOffer& a, const ShopOffer& b) { return a.price < b.price; });
  const float perFruit = cheapest.price / static_cast<float>(cheapest.ammount);
  // The buy prompt opens at 10 money; the player must then be able to afford an offer.
  EXPECT_LE(cheapest.price, 10.0f);

  // A player who misses some fruit throws half as many again.
  constexpr float kMisses = 1.5f;
  std::printf("cheapest offer \"%s\": %d fruit for %.2f = %.3f per fruit; %.1fx fruit allowed for misses\n",
              cheapest.name.c_str(), cheapest.ammount, static_cast<double>(cheapest.price),
              static_cast<double>(perFruit), static_cast<double>(kMisses));
  std::printf("%-5s %-8s %-10s %-12s %-11s %-11s %-8s\n", "band", "recipes", "min price", "max thrown",
              "max cost", "happy pay", "margin");
  for (size_t band = 0; band < c.recipes.size(); ++band) {
    float minPrice = 1e9f, worstCost = 0, minMargin = 1e9f;
    int mostThrown = 0;
    for (const Recipe& r : c.recipes[band].recipes) {
      const int thrown = FruitThrownFor(r, c);
      const float cost = static_cast<float>(thrown) * perFruit * kMisses;
      // A Normal customer pays the price without a tip; that alone must cover the fruit.
      EXPECT_GT(r.price, cost) << "band " << band + 1 << " " << r.name;
      minPrice = std::min(minPrice, r.price);
      worstCost = std::max(worstCost, cost);
      mostThrown = std::max(mostThrown, thrown);
      minMargin = std::min(minMargin, r.price - cost);
    }
    std::printf("%-5zu %-8zu %-10.2f %-12d %-11.2f %-11.2f %-8.2f\n", band + 1, c.recipes[band].recipes.size(),
                static_cast<double>(minPrice), mostThrown, static_cast<double>(worstCost),
                static_cast<double>(minPrice * 1.1f), static_cast<double>(minMargin));
  }
}

TEST(Economy, HarderBandsPayMore) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  const ContentResult result = ContentLoader().Load();
  ASSERT_TRUE(result) << result.error;
  float previousMax = 0;
  for (const auto& band : result.content->recipes) {
    float lo = 1e9f, hi = 0;
    for (const auto& r : band.recipes) lo = std::min(lo, r.price), hi = std::max(hi, r.price);
    EXPECT_GE(lo, previousMax);
    previousMax = hi;
  }
}

}  // namespace
}  // namespace jb
