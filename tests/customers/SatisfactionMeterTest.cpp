// The satisfaction meter judging the drink from the open order's tally and hazards.

#include <gtest/gtest.h>

#include "customers/CustomerScene.h"

namespace jb::test {
namespace {

// The recipe of the scene: Naranja 3 (limit 6) and Frutilla 2 (limit 5).
struct Case {
  const char* what;
  float naranja, frutilla, hazzards;
  float quality;
  float maximum = 1;
};

TEST(SatisfactionMeter, QualityFromTheTallyAndHazards) {
  const Case cases[] = {
      {"both on target", 3, 2, 0, 1},
      {"one in its window, one far below: not every kind is far off", 3.4f, 0.3f, 0, 1},
      {"one a little below, one in its window", 1.8f, 1.2f, 0, 1},
      {"both a little off", 1.8f, 3.5f, 0, 0.75f},
      {"both far below", 0, 0, 0, 0.5f},
      {"both far above: past half the way to the limit", 5.5f, 4.5f, 0, 0.5f},
      {"just inside the far-above edge is only a little off", 4.9f, 3.9f, 0, 0.75f},
      {"one far, one a little off: a mix costs nothing", 0, 3.5f, 0, 1},
      {"all far off and hazards 0.4: round(1.4) = 1 more", 0, 0, 0.4f, 0.25f},
      {"all far off and hazards 1.5: 4 steps lost, nothing left", 0, 0, 1.5f, 0},
      {"on target and hazards 1.5: round(2.5) = 2, halves to even", 3, 2, 1.5f, 0.5f},
      {"both a little off and hazards 1.5: 1 + round(2.5) = 3", 1.8f, 3.5f, 1.5f, 0.25f},
      {"on target and hazards 0.5: round(1.5) = 2", 3, 2, 0.5f, 0.5f},
      {"on target and hazards 2.5: round(3.5) = 4", 3, 2, 2.5f, 0},
      {"any hazard costs a step", 3, 2, 0.01f, 0.75f},
      {"a scale of 2 divides masses and targets: on target", 3, 2, 0, 1, 2},
      {"a scale of 2: both a little below their windows", 1.9f, 0.9f, 0, 0.75f, 2},
      {"a scale of 2 leaves the limits unscaled: only a little above", 6, 5, 0, 0.75f, 2},
  };
  for (const Case& c : cases) {
    CustomerScene s;
    s.StartDay();
    GameManager& gm = s.session();
    ASSERT_TRUE(gm.currentOrder);
    gm.currentOrder->ammounts = {{FruitType::Naranja, c.naranja}, {FruitType::Frutilla, c.frutilla}};
    gm.currentOrder->hazzards = c.hazzards;
    s.meter().maximum = c.maximum;
    s.meter().Calculate();
    EXPECT_FLOAT_EQ(gm.currentOrder->satisfactionLevel, c.quality) << c.what;
    EXPECT_FLOAT_EQ(s.meter().progress->ammount, c.quality) << c.what;
  }
}

TEST(SatisfactionMeter, AKindTheRecipeLacksIsLeftOutOfTheCount) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  // Asking for a foreign kind's total adds an empty entry for it; it has no target.
  EXPECT_EQ(gm.GetCurrentFruitTotal(FruitType::Kiwi), 0);
  ASSERT_EQ(gm.currentOrder->ammounts.size(), 3u);
  gm.currentOrder->ammounts[0].ammount = 1.8f;
  gm.currentOrder->ammounts[1].ammount = 3.5f;
  s.meter().Calculate();
  // Both recipe kinds are a little off: 2 of 2, one step lost. Counting the foreign entry would make it 2 of 3.
  EXPECT_FLOAT_EQ(gm.currentOrder->satisfactionLevel, 0.75f);
}

TEST(SatisfactionMeter, StartsAtHalfAndShakesTheTicketOnlyOnADrop) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  SatisfactionMeterUI& meter = s.meter();
  Animator& ticket = *meter.ticketAnimator;
  EXPECT_FLOAT_EQ(meter.progress->ammount, 0.5f);
  EXPECT_EQ(meter.image->sprite.texture, s.card(0).avatarSprite().texture) << "the served customer's picture";

  meter.Calculate();  // nothing in yet: every kind far below, 0.5 again
  EXPECT_FLOAT_EQ(meter.progress->ammount, 0.5f);
  EXPECT_FALSE(ticket.IsTriggerSet("SatisfactionHurt"));

  gm.currentOrder->ammounts = {{FruitType::Naranja, 3}, {FruitType::Frutilla, 2}};
  meter.Calculate();
  EXPECT_FLOAT_EQ(meter.progress->ammount, 1);
  EXPECT_FALSE(ticket.IsTriggerSet("SatisfactionHurt"));

  s.world.RunFor(0.3);  // the ticket has shown itself
  gm.currentOrder->hazzards = 0.4f;
  meter.Calculate();
  EXPECT_FLOAT_EQ(meter.progress->ammount, 0.75f);
  EXPECT_TRUE(ticket.IsTriggerSet("SatisfactionHurt"));
  s.world.Step();
  EXPECT_EQ(ticket.currentStateName(), "Hurt");

  // A new order puts the bar back in the middle with no lost steps.
  meter.ResetSatisfaction();
  EXPECT_FLOAT_EQ(meter.progress->ammount, 0.5f);
  EXPECT_EQ(meter.negativity, 0);
}

TEST(SatisfactionMeter, DoesNothingWhileNoOrderIsOpen) {
  CustomerScene s;
  SatisfactionMeterUI& meter = s.meter();
  meter.progress->ammount = 0.75f;
  meter.Calculate();  // in the menu: no order at all
  EXPECT_FLOAT_EQ(meter.progress->ammount, 0.75f);

  s.StartDay();
  GameManager& gm = s.session();
  gm.currentOrder->ammounts = {{FruitType::Naranja, 3}, {FruitType::Frutilla, 2}};
  meter.Calculate();
  ASSERT_FLOAT_EQ(gm.currentOrder->satisfactionLevel, 1);
  gm.EndOrder();  // mixed: the judgement stands, whatever still leaves the blender
  gm.currentOrder->ammounts[0].ammount = 0;
  meter.Calculate();
  EXPECT_FLOAT_EQ(gm.currentOrder->satisfactionLevel, 1);
  EXPECT_FALSE(meter.ticketAnimator->IsTriggerSet("SatisfactionHurt"));
}

}  // namespace
}  // namespace jb::test
