// The drink in the customer's hand: shown once tasted, in the colour of what it holds most of.

#include <gtest/gtest.h>

#include <memory>

#include "customers/CustomerScene.h"
#include "customers/HeldDrink.h"
#include "platform/ui/RectTransform.h"

namespace jb::test {
namespace {

// Puts a HeldDrink on the first card with two hidden images as children, one for the glass and one
// for the juice. Three kinds have a colour; Kiwi is left out on purpose so that the fallback can
// be tested.
struct DrinkCard {
  explicit DrinkCard(CustomerScene& s) : card(s.card(0)) {
    auto image = [&](const char* name) -> Image& {
      GameObject& obj = s.scene().Create({.name = name, .parent = &card.gameObject(), .active = false});
      obj.AddComponent<RectTransform>();
      return obj.AddComponent<Image>();
    };
    held = &card.gameObject().AddComponent<HeldDrink>();
    held->order = card;
    held->glass = image("Drink");
    held->juice = image("DrinkJuice");
    held->colours = std::make_shared<HeldDrink::Colours>(HeldDrink::Colours{
        {FruitType::Naranja, {1, 0.5f, 0, 1}}, {FruitType::Frutilla, {0.9f, 0.1f, 0.2f, 1}}, {FruitType::Banana, {1, 0.9f, 0.4f, 1}}});
  }
  // Both images must be on for the drink to count as shown.
  bool Shown() const { return held->glass->gameObject().activeSelf() && held->juice->gameObject().activeSelf(); }
  OrderUI& card;
  HeldDrink* held;
};

TEST(HeldDrink, TheTastedDrinkIsHeldInTheColourOfItsLargestKind) {
  struct Case {
    const char* name;
    FruitType most;
    bool timedOut;
    bool shown;
    Color colour;
  };
  // The last row leaves its colour empty because the colour is compared just for drinks that are
  // shown.
  const Case cases[] = {
      {"mostly orange", FruitType::Naranja, false, true, {1, 0.5f, 0, 1}},
      {"mostly strawberry", FruitType::Frutilla, false, true, {0.9f, 0.1f, 0.2f, 1}},
      {"mostly banana, a kind the recipe lacks", FruitType::Banana, false, true, {1, 0.9f, 0.4f, 1}},
      {"mostly a kind without a colour", FruitType::Kiwi, false, true, HeldDrink{}.fallback},
      {"given up waiting", FruitType::Naranja, true, false, {}},
  };
  for (const Case& c : cases) {
    CustomerScene s;
    DrinkCard drink(s);
    s.StartDay();
    s.world.Step();
    EXPECT_FALSE(drink.Shown()) << c.name << ": nothing in hand while waiting";
    GameManager& gm = s.session();
    gm.UpdateOrder(FruitType::Naranja, 1);
    // Added to the single Naranja above, 2 makes the chosen kind the largest: Banana 2 against
    // Naranja 1. When the kind is Naranja itself, the tally is 3.
    gm.UpdateOrder(c.most, 2);
    // The mood is set before the pour, so the perfect quality below can't turn it back: the
    // customer stays NoPay and takes no drink.
    if (c.timedOut) drink.card.SetSatisfaction(LevelOfAngry::NoPay);
    gm.currentOrder->satisfactionLevel = 1;
    gm.EndOrder();
    gm.OrderServed();
    s.world.Step();
    EXPECT_EQ(drink.Shown(), c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(drink.held->juice->color, c.colour) << c.name;
    }
    // The next customer at this card starts with empty hands.
    drink.card.gameObject().SetActive(false);
    // Switching the card off and on stands for a new customer arriving.
    drink.card.gameObject().SetActive(true);
    s.world.Step();
    EXPECT_FALSE(drink.Shown()) << c.name;
  }
}

}  // namespace
}  // namespace jb::test
