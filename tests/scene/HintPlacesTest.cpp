// The tutorial's hints against the fruit's flight and against each other: a few hundred seeded throws, none of
// whose fruit passes through a hint's box, and hints that can show together each in a place of their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scene/ReturningPlayerScene.h"
#include "scene/GameScene.h"
#include "session/StoredMoment.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"
#include "records/Fruit.h"
#include "records/Hazzard.h"
#include "slicing/Spawner.h"

namespace jb::test {
namespace {

// Where the centres of thrown things pass, in canvas pixels, over `throws` throws of a day.
std::vector<Vector2> FlightPoints(int throws) {
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 100000, .giftDue = false});
  Random::InitState(20);
  game.session().StartLevel();
  game.Run(1.0);
  // Every kind of the catalogue, the lightest (thrown highest) and the heaviest among them.
  game.session().currentFruits = game.session().fruitObjects;
  Spawner& spawner = *game.world.scene().FindObjectOfType<Spawner>();
  std::vector<Vector2> points;
  const Camera* camera = Camera::main();
  for (int t = 0; t < throws; ++t) {
    spawner.ThrowFruit();
    for (int frame = 0; frame < 12; ++frame) {
      game.world.Step();
      for (const Fruit* fruit : game.world.scene().FindObjectsOfType<Fruit>())
        points.push_back(camera->WorldToScreenPoint(fruit->transform().position()).xy());
      for (const Hazzard* hazard : game.world.scene().FindObjectsOfType<Hazzard>())
        points.push_back(camera->WorldToScreenPoint(hazard->transform().position()).xy());
    }
  }
  return points;
}

TEST(HintPlaces, NoThrownThingPassesThroughAHint) {
  const std::vector<Vector2> points = FlightPoints(300);
  ASSERT_GT(points.size(), 3000u);
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  int hints = 0;
  for (const char* name : {"Step1Cut", "Step2FruitMeter", "Step3SatisfactionMeter", "Step3Mix", "Step4BuyFruits",
                           "Step5CorrectFruit"}) {
    GameObject& hint = game.Find(name);
    hint.SetActive(true);
    ++hints;
    const RectTransform* box = RectTransform::Of(hint);
    ASSERT_NE(box, nullptr) << name;
    int inside = 0;
    for (Vector2 p : points)
      if (box->ContainsCanvasPoint(p)) ++inside;
    EXPECT_EQ(inside, 0) << name << ": thrown things' centres pass through the hint";
    hint.SetActive(false);
  }
  EXPECT_EQ(hints, 6);
}

float SeenAlpha(const GameObject& hint) {
  const CanvasGroup* group = hint.GetComponent<CanvasGroup>();
  return hint.activeInHierarchy() && group ? group->alpha : 0;
}

Rect CanvasBox(const GameObject& obj) {
  const auto corners = RectTransform::Of(obj)->GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Day 1: the first hazard comes into the blender while the mixing hint shows. Both are seen, each alone in its
// place, until the player mixes.
TEST(HintPlaces, TheRubbishHintIsSeenBesideTheMixingHint) {
  SteppedScene world;
  GameManager& gm = StartNewPlayersFirstDay(world);  // the first fruit is thrown
  const FruitType kind = gm.day1recipe.fruitAmmounts.front().fruit;
  gm.UpdateOrder(kind, 3.7f);
  world.Step();
  gm.UpdateOrder(FruitType::Hazzard, 1.0f);
  world.RunFor(0.5);
  const GameObject& mix = *gm.step3Mix;
  const GameObject& rubbish = *gm.step3SatisfactionMeter;
  EXPECT_FLOAT_EQ(SeenAlpha(mix), 1);
  EXPECT_FLOAT_EQ(SeenAlpha(rubbish), 1) << "not drawn under the mixing hint";
  EXPECT_FALSE(Overlap(CanvasBox(mix), CanvasBox(rubbish)));
}

// Past the tutorial, the first hazard ever comes into a blender already half full: its hint still shows, and
// stays until the drink is mixed.
TEST(HintPlaces, TheFirstHazardsHintShowsInAHalfFullBlenderUntilTheMix) {
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  GameManager& gm = game.session();
  gm.StartLevel();
  game.Run(1.0);
  const FruitType kind = gm.currentOrder->recipe->fruitAmmounts.front().fruit;
  gm.UpdateOrder(kind, 1.0f);
  gm.UpdateOrder(FruitType::Hazzard, 1.0f);
  game.Run(0.5);
  EXPECT_FLOAT_EQ(SeenAlpha(*gm.step3SatisfactionMeter), 1);
  gm.UpdateOrder(kind, 0.5f);
  game.Run(0.5);
  EXPECT_FLOAT_EQ(SeenAlpha(*gm.step3SatisfactionMeter), 1) << "more fruit does not take it away";
  gm.Mixing();
  game.Run(0.5);
  EXPECT_FALSE(gm.step3SatisfactionMeter->activeSelf());
}

// Hints that can show at the same time: the rubbish hint with any of the others, and the hint to buy fruit with
// the one for the right fruit. Their places never overlap.
TEST(HintPlaces, HintsThatCanShowTogetherHavePlacesApart) {
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  GameManager& gm = game.session();
  const GameObject* rubbish = gm.step3SatisfactionMeter.get();
  const GameObject* buy = gm.step4BuyFruits.get();
  for (const GameObject* other : {gm.step1Cut.get(), gm.step2FruitMeter.get(), gm.step3Mix.get(),
                                  gm.step4BuyFruits.get(), gm.step5CorrectFruit.get()})
    EXPECT_FALSE(Overlap(CanvasBox(*rubbish), CanvasBox(*other))) << other->name;
  EXPECT_FALSE(Overlap(CanvasBox(*buy), CanvasBox(*gm.step5CorrectFruit))) << "the buy and right-fruit hints";
}

}  // namespace
}  // namespace jb::test
