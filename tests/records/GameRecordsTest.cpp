// The game records: fruit kind names, the defaults a new record starts with, and the tip rule.

#include <gtest/gtest.h>

#include "records/Fruit.h"
#include "records/GameRecords.h"
#include "records/Hazzard.h"

namespace jb {
namespace {

TEST(GameRecords, FruitKindsKeepTheirNamesAndNumbers) {
  const char* names[] = {"ManzanaRoja", "ManzanaVerde", "Mango", "Arandano", "Durazno", "Frutilla", "Sandia", "Banana",
                         "Naranja",     "Cereza",       "Uvas",  "Pera",     "Hielo",   "Limon",    "Kiwi",   "Hazzard"};
  for (int i = 0; i <= kFruitKindCount; ++i) {
    const auto kind = static_cast<FruitType>(i);
    EXPECT_EQ(FruitTypeName(kind), names[i]);
    EXPECT_EQ(FruitTypeFromName(names[i]), kind);
  }
  EXPECT_EQ(static_cast<int>(FruitType::Hazzard), 15);
  EXPECT_EQ(FruitTypeFromName("Fresa"), std::nullopt);
  EXPECT_EQ(FruitTypeFromName("naranja"), std::nullopt);  // spelling is exact
  EXPECT_EQ(FruitTypeName(static_cast<FruitType>(16)), "?");
}

TEST(GameRecords, NewRecordsStartWithTheirDefaults) {
  const Recipe recipe;
  EXPECT_EQ(recipe.dificulty, 1);
  EXPECT_TRUE(recipe.Loked);

  const Order order;
  EXPECT_TRUE(order.ammounts.empty());
  EXPECT_TRUE(order.wrongAmmounts.empty());
  EXPECT_EQ(order.recipe, nullptr);
  EXPECT_EQ(order.hazzards, 0.0f);
  EXPECT_EQ(order.currentAmmount, 0.0f);
  EXPECT_EQ(order.tip, 0.0f);
  EXPECT_EQ(order.startDelay, 0.0f);
  EXPECT_FALSE(order.avatar.valid());
}

TEST(GameRecords, OnlyAHappyCustomerTipsATenthOfThePrice) {
  Recipe recipe;
  recipe.price = 2.5f;
  const struct {
    LevelOfAngry mood;
    float tip;
  } cases[] = {
      {LevelOfAngry::Happy, 0.25f},
      {LevelOfAngry::Normal, 0.0f},
      {LevelOfAngry::Angry, 0.0f},
      {LevelOfAngry::NoPay, 0.0f},
  };
  for (const auto& c : cases) {
    Order order;
    order.recipe = &recipe;
    order.tip = 9;  // a previous value is replaced, not added to
    order.AddTip(c.mood);
    EXPECT_FLOAT_EQ(order.tip, c.tip) << static_cast<int>(c.mood);
  }
}

TEST(GameRecords, AnOrderWithoutARecipeTipsNothing) {
  Order order;
  order.AddTip(LevelOfAngry::Happy);
  EXPECT_EQ(order.tip, 0.0f);
}

TEST(GameRecords, CutPiecesCarryTheFruitAndHazardFields) {
  // The slicing kit makes pieces by cloning the whole; a piece must count as the same kind.
  Fruit fruit;
  fruit.fruitType = FruitType::Sandia;
  fruit.color = Color{0.9f, 0.2f, 0.2f, 1};
  fruit.sliceEffectName = "SliceBurst";
  const auto piece = fruit.Clone();
  const auto* copy = dynamic_cast<const Fruit*>(piece.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->fruitType, FruitType::Sandia);
  EXPECT_EQ(copy->color, fruit.color);
  EXPECT_EQ(copy->sliceEffectName, "SliceBurst");

  Hazzard rock;
  rock.damage = 1.5f;
  const auto rockPiece = rock.Clone();
  EXPECT_EQ(dynamic_cast<const Hazzard*>(rockPiece.get())->damage, 1.5f);
}

}  // namespace
}  // namespace jb
