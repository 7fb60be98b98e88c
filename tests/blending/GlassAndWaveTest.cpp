// The glass's level and the wave on a juice surface.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "blending/Glass.h"
#include "blending/WaveController.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteShape.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

TEST(Glass, FillsToOnePointThreeTimesThePourWithinItsCapacity) {
  SteppedScene stepped;
  GameObject& juice = stepped.scene().Create({.name = "Juice", .scale = {0.8f, 0, 1}});
  Glass& glass = stepped.scene().Create({.name = "Glass"}).AddComponent<Glass>();
  glass.content = &juice;
  const struct {
    float poured, level;
  } cases[] = {{0, 0}, {1, 1.3f}, {2.5f, 3.25f}, {3, 3.5f}, {-1, 0}};
  // A pour of 2.5 gives 3.25, still below the default capacity; 3 would give 3.9 and is cut to
  // 3.5; a negative pour stops at 0.
  for (const auto& c : cases) {
    glass.Fill(c.poured);
    EXPECT_FLOAT_EQ(glass.level(), c.level) << "poured " << c.poured;
  }
  // Capacity is read on each fill, so lowering it after earlier pours still takes effect: 3.9 is
  // now cut to 2.
  glass.maxCapacity = 2;
  glass.Fill(3);
  EXPECT_FLOAT_EQ(glass.level(), 2);
  glass.Clean();
  EXPECT_EQ(glass.level(), 0);
  EXPECT_EQ(juice.transform.localScale.x, 0.8f) << "only the height changes";
}

class WaveTest : public ::testing::Test {
 protected:
  // A juice surface of `points` spline points at heights 0, 0.1, 0.2, ...; the wave component on its object.
  void Make(int points, float waveDuration) {
    // The object stays inactive until its points, material and wave settings are in place, because
    // the wave records its displacements when it starts.
    GameObject& object = stepped.scene().Create({.name = "Juice", .active = false});
    shape = &object.AddComponent<SpriteShape>();
    for (int i = 0; i < points; ++i) shape->points.push_back({{static_cast<float>(i), 0.1f * static_cast<float>(i)}});
    shape->material = std::make_shared<Material>();
    wave = &object.AddComponent<WaveController>();
    wave->juice = shape;
    wave->waveDuration = waveDuration;
    wave->waveLenght = 0.5f;
    wave->scrollSpeed = {0.3f, -0.2f};
    object.SetActive(true);
  }
  float Y(int i) const { return shape->GetPosition(i).y; }

  SteppedScene stepped;
  SpriteShape* shape = nullptr;
  WaveController* wave = nullptr;
};

TEST_F(WaveTest, InnerPointsRiseAndFallNeighboursOpposite) {
  Make(5, 2);
  stepped.Step(1, 0.25);  // phase 0.5 rad
  const float s = std::sin(0.5f) * 0.5f;
  EXPECT_FLOAT_EQ(Y(0), 0) << "the first point never moves";
  EXPECT_FLOAT_EQ(Y(1), 0.1f - s);
  EXPECT_FLOAT_EQ(Y(2), 0.2f + s);
  EXPECT_FLOAT_EQ(Y(3), 0.3f - s);
  EXPECT_FLOAT_EQ(Y(4), 0.4f) << "the last point never moves";
  EXPECT_FLOAT_EQ(shape->GetPosition(2).x, 2) << "points move only up and down";

  Time::SetTimeScale(0);
  stepped.Step(4, 0.25);
  EXPECT_FLOAT_EQ(Y(1), 0.1f - s) << "the wave stands still while the game is paused";
  Time::SetTimeScale(1);

  wave->waveLenght = 5;  // the displacements were recorded when the wave started
  stepped.Step(1, 0.25);
  // Only the two running frames count, giving 2 times 0.5 s, or 1 rad; the four paused ones add
  // nothing. The amplitude is still the 0.5 from the start, not 5.
  EXPECT_FLOAT_EQ(Y(2), 0.2f + std::sin(1.0f) * 0.5f);
}

TEST_F(WaveTest, AThreePointSplineMovesOnlyItsMiddle) {
  Make(3, 4);
  stepped.Step(1, 0.25);
  // A speed of 4 reaches 1 rad in one frame, and the middle point has index 1, so it goes down, to
  // about -0.32.
  EXPECT_FLOAT_EQ(Y(1), 0.1f - 0.5f * std::sin(1.0f));
  EXPECT_FLOAT_EQ(Y(0), 0);
  EXPECT_FLOAT_EQ(Y(2), 0.2f);
}

TEST_F(WaveTest, ATwoPointSplineStaysStillButScrollSpeedsAreSet) {
  // Both points are ends, so there is nothing to move, yet the material must still receive its
  // scroll speeds.
  Make(2, 4);
  stepped.Step(2, 0.25);
  EXPECT_FLOAT_EQ(Y(0), 0);
  EXPECT_FLOAT_EQ(Y(1), 0.1f);
  EXPECT_FLOAT_EQ(shape->material->GetFloat("speedX"), 0.3f);
  EXPECT_FLOAT_EQ(shape->material->GetFloat("speedY"), -0.2f);
}

TEST_F(WaveTest, NoSpeedKeepsTheRestShape) {
  // With a speed of 0 the phase stays 0 however long it runs, and sin(0) adds nothing to the
  // heights.
  Make(4, 0);
  stepped.Step(10, 0.25);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Y(i), 0.1f * static_cast<float>(i));
}

}  // namespace
}  // namespace jb::test
