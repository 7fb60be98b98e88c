// Juice kept inside its vessel: the walls at every level, the brim, and a wave that moves the surface; and
// what is drawn of it, the outline through the points, inside too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "blending/VesselMask.h"
#include "blending/WaveController.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteShape.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// A jar 2 wide at its floor (y 0) and 3 wide at its brim (y 2); the juice inside is a rectangle 4 wide and 1
// high, too wide for the jar on purpose, standing on the floor, whose level is its vertical scale.
class VesselMaskTest : public ::testing::Test {
 protected:
  void Make(bool waving, float handles = 0) {
    Scene& s = stepped.scene();
    GameObject& jar = s.Create({.name = "Jar"});
    GameObject& juice = s.Create({.name = "Juice", .parent = &jar, .active = false, .scale = {1, 1, 1}});
    shape = &juice.AddComponent<SpriteShape>();
    shape->points = {{{-2, 0}}, {{2, 0}}, {{2, 1}}, {{0, 1}}, {{-2, 1}}};
    if (handles != 0) {
      // The surface's points with level handles of this length, along the surface (walked right to left).
      for (size_t i = 2; i <= 4; ++i) {
        shape->points[i].hasTangents = true;
        shape->points[i].leftTangent = {handles, 0};
        shape->points[i].rightTangent = {-handles, 0};
      }
    }
    shape->material = std::make_shared<Material>();
    if (waving) {
      WaveController& wave = juice.AddComponent<WaveController>();
      wave.juice = shape;
      wave.waveDuration = 3;
      wave.waveLenght = 0.4f;
    }
    mask = &juice.AddComponent<VesselMask>();
    mask->floorY = 0;
    mask->floorHalfWidth = 1;
    mask->brimY = 2;
    mask->brimHalfWidth = 1.5f;
    juice.SetActive(true);
  }
  void Level(float level) {
    mask->transform().localScale.y = level;
    stepped.Step(1, 1 / 60.0);
  }
  // The point in the jar's units.
  Vector2 InJar(int i) const {
    const Vector2 p = shape->GetPosition(i);
    return {p.x, p.y * mask->transform().localScale.y};
  }

  // How far the drawn outline reaches out of the jar at its worst (0 when it stays inside): past a wall,
  // below the floor or above the brim, in the jar's units.
  float Overreach() const {
    const Transform& t = mask->transform();
    float worst = 0;
    for (const Vector2& p : shape->Outline()) {
      const float x = t.localPosition.x + p.x * t.localScale.x, y = t.localPosition.y + p.y * t.localScale.y;
      worst = std::max({worst, std::fabs(x) - mask->HalfWidthAt(y), mask->floorY - y, y - mask->brimY});
    }
    return worst;
  }

  SteppedScene stepped;
  SpriteShape* shape = nullptr;
  VesselMask* mask = nullptr;
};

TEST_F(VesselMaskTest, TheJuiceFollowsTheWallsAtEveryLevelAndStopsAtTheBrim) {
  Make(false);
  struct Case {
    float level;
    float topY, topHalfWidth;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 1.125f},
      {1, 1, 1.25f},
      {1.8f, 1.8f, 1.45f},
      {3, 2, 1.5f},  // more than the jar holds: cut at the brim
      {1, 1, 1.25f},  // and back: a brim that cut the surface once does not keep it cut
  };
  for (const Case& c : cases) {
    Level(c.level);
    EXPECT_NEAR(InJar(0).x, -1, 1e-5f) << c.level << ": the floor corners sit on the walls";
    EXPECT_NEAR(InJar(1).x, 1, 1e-5f) << c.level;
    EXPECT_NEAR(InJar(2).x, c.topHalfWidth, 1e-5f) << c.level;
    EXPECT_NEAR(InJar(4).x, -c.topHalfWidth, 1e-5f) << c.level;
    EXPECT_NEAR(InJar(2).y, c.topY, 1e-5f) << c.level;
    EXPECT_NEAR(InJar(3).x, 0, 1e-5f) << c.level << ": a middle point stays in the middle";
  }
  Level(0);  // an empty jar: nothing to draw, and no division by a level of 0
  for (int i = 0; i < shape->pointCount(); ++i) {
    EXPECT_TRUE(std::isfinite(shape->GetPosition(i).x)) << i;
    EXPECT_TRUE(std::isfinite(shape->GetPosition(i).y)) << i;
  }
}

TEST_F(VesselMaskTest, AWavingSurfaceStaysBetweenTheWallsAtTheHeightItReaches) {
  Make(true);
  Level(1);
  for (int frame = 0; frame < 90; ++frame) {
    stepped.Step(1, 1 / 60.0);
    for (int i = 0; i < shape->pointCount(); ++i) {
      const Vector2 p = InJar(i);
      EXPECT_LE(std::fabs(p.x), mask->HalfWidthAt(p.y) + 1e-5f) << "frame " << frame << " point " << i;
      EXPECT_LE(p.y, 2 + 1e-5f);
    }
  }
  const float corner = InJar(2).y;
  EXPECT_NE(corner, 1.0f) << "the wave still moves the surface under the mask";
  EXPECT_NEAR(std::fabs(InJar(2).x), mask->HalfWidthAt(corner), 1e-5f);
}

// The outline drawn through the points is a spline: left to itself it bows out of a rectangle's corners, through
// the walls and below the floor (by an eighth of the juice's height), and owners' handles may reach past the
// walls. What is drawn stays inside at every level, brim-cut or not, still or waving.
TEST_F(VesselMaskTest, TheDrawnOutlineStaysInsideTheVessel) {
  struct Case {
    const char* what;
    bool waving;
    float handles;
  };
  const Case cases[] = {
      {"plain points", false, 0},
      {"a waving surface", true, 0},
      {"handles longer than the jar is wide", false, 3},
      {"a waving surface with handles", true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (shape) {
      stepped.scene().Destroy(shape->gameObject());
      stepped.Step(1, 1 / 60.0);
    }
    Make(c.waving, c.handles);
    for (float level : {0.05f, 0.5f, 1.0f, 1.8f, 3.0f}) {
      Level(level);
      for (int frame = 0; frame < 40; ++frame) {
        stepped.Step(1, 1 / 60.0);
        ASSERT_LE(Overreach(), 1e-4f) << "level " << level << " frame " << frame;
      }
    }
  }
}

}  // namespace
}  // namespace jb::test
