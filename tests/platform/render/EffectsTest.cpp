#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Accessibility.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteShape.h"
#include "platform/render/Trail.h"
#include "RenderFixture.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Adds up the unsigned areas of the index triples, so winding does not matter. A gap lowers the
// sum and an overlap raises it: a 2 x 2 square cut along its diagonal gives 2 + 2 = 4.
float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& tris) {
  float area = 0;
  // Written as i + 2 < size because size() - 2 would wrap around on an empty list.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2 a = p[static_cast<size_t>(tris[i])], b = p[static_cast<size_t>(tris[i + 1])],
                  c = p[static_cast<size_t>(tris[i + 2])];
    area += std::fabs(Vector2::Cross(b - a, c - a)) / 2;
  }
  return area;
}

TEST(SpriteShape, EarClippingCoversConcaveOutlinesExactly) {
  struct Case {
    const char* name;
    std::vector<Vector2> polygon;
    float area;
  } cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
      {"notched bowl", {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 8},
      {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
  };
  for (const Case& c : cases) {
    const std::vector<int> tris = SpriteShape::EarClip(c.polygon);
    // A simple polygon of n points splits into n - 2 triangles. The collinear point counts too:
    // five points must give three.
    EXPECT_EQ(tris.size(), 3 * (c.polygon.size() - 2)) << c.name;
    EXPECT_NEAR(TriangleArea(c.polygon, tris), c.area, 1e-4f) << c.name;
  }
  EXPECT_TRUE(SpriteShape::EarClip({{0, 0}, {1, 1}}).empty());
}

TEST(SpriteShape, OutlinePassesThroughPointsAndFollowsMovedOnes) {
  SpriteShape shape;
  // Four points with four segments each give 16 outline vertices, and point k sits at index 4k.
  // That is why moving point 2 shows up at index 8 below.
  shape.segmentsPerSpan = 4;
  shape.points = {{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}}};
  std::vector<Vector2> outline = shape.Outline();
  ASSERT_EQ(outline.size(), 16u);
  EXPECT_EQ(outline[0], (Vector2{0, 0}));
  EXPECT_EQ(outline[4], (Vector2{4, 0}));
  shape.SetPosition(2, {6, 6});
  shape.SetPosition(9, {100, 100});  // ignored
  outline = shape.Outline();
  EXPECT_EQ(outline[8], (Vector2{6, 6}));
  // 16 vertices make 14 triangles of three indices each.
  EXPECT_EQ(shape.Triangulate().size(), 3u * 14u);
}

TEST(SpriteShape, FillsWithItsColourOrScrollingTexturedLayers) {
  OffscreenDisplay display;
  SteppedScene s;
  s.scene().Create({.name = "Main Camera"}).AddComponent<Camera>();
  auto& shape = s.scene().Create({.name = "Juice"}).AddComponent<SpriteShape>();
  shape.points = {{{-2, -2}}, {{2, -2}}, {{2, 2}}, {{-2, 2}}};
  // One segment per span leaves just the four corners, so the shape is a plain square.
  shape.segmentsPerSpan = 1;
  shape.color = {0, 0, 1, 1};
  s.scene().Build();
  RenderSystem& render = s.scene().System<RenderSystem>();
  render.DrawFrame();
  EXPECT_TRUE(Near(render.ReadFrame().GetPixel(270, 480), {0, 0, 1, 1}));

  // A texture of left red / right green tiled every 2 units, scrolled right by 1 unit a second.
  const std::string svg = WriteFile(TestDir("shape") / "stripes.svg",
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                    "<rect width='10' height='20' fill='#ff0000'/>"
                                    "<rect x='10' width='10' height='20' fill='#00ff00'/></svg>");
  auto material = std::make_shared<Material>();
  material->SetTexture("_Texture1", Texture::Load(svg));
  material->SetFloat("tileSize", 2);
  material->SetFloat("speedX", 1);
  shape.material = material;
  shape.color = Color::white();
  // World x 0 is pixel 270 and a unit is 50 pixels, so 0.5 reads pixel 295 and 1.5 reads 345, the
  // middle of each stripe. Drawing again before each read lets the current scroll show.
  auto colourAt = [&](float worldX) {
    render.DrawFrame();
    return render.ReadFrame().GetPixel(static_cast<int>(270 + worldX * 50), 480);
  };
  EXPECT_TRUE(Near(colourAt(0.5f), {1, 0, 0, 1}, 0.1f));  // x 0..1 of the tile is red
  EXPECT_TRUE(Near(colourAt(1.5f), {0, 1, 0, 1}, 0.1f));
  s.RunFor(1.0);  // one unit of scroll: red now covers 1..2
  EXPECT_TRUE(Near(colourAt(1.5f), {1, 0, 0, 1}, 0.1f));
  // Real time would add a second unit of scroll and bring green back to 1.5, so red staying there
  // proves the scroll is held.
  Time::SetTimeScale(0);  // scrolling runs in game time
  s.RunFor(1.0);
  EXPECT_TRUE(Near(colourAt(1.5f), {1, 0, 0, 1}, 0.1f));
}

// Reduced motion spares the sudden sprays: a timed burst throws a few particles, a steady rate is unchanged.
TEST(ParticleSystem, WithReducedMotionABurstThrowsOnlyAFew) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    Accessibility::reducedMotion = reduced;
    SteppedScene s;
    GameObject& splash = s.scene().Create({.name = "Splash", .active = false});
    auto& ps = splash.AddComponent<ParticleSystem>();
    ps.bursts = {{0, 14}, {0.15f, 14}};
    ps.rateOverTime = 20;
    ps.duration = 0.5f;
    ps.startLifetimeMin = ps.startLifetimeMax = 5;
    s.scene().Build();
    splash.SetActive(true);
    s.Step(2, 0.1);
    const int bursts = reduced ? 2 * Accessibility::kReducedBurst : 28;
    EXPECT_EQ(ps.particleCount(), bursts + 4) << "both bursts and 0.2 s of the rate";
    Accessibility::Reset();
  }
}

TEST(ParticleSystem, BurstPlaysFallsAndStopsByItself) {
  SteppedScene s;
  // Created inactive so that the burst and limits are set before Awake starts playing.
  GameObject& splash = s.scene().Create({.name = "Splash", .active = false, .position = {1, 2, 0}});
  auto& ps = splash.AddComponent<ParticleSystem>();
  ps.bursts = {{0, 25}};
  ps.duration = 0.2f;
  ps.startLifetimeMin = ps.startLifetimeMax = 0.5f;
  // With no start speed gravity is the sole motion, so x must stay exactly at the object's 1.
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.gravityModifier = 1;
  ps.maxParticles = 20;
  s.scene().Build();
  splash.SetActive(true);  // Awake: playOnAwake
  EXPECT_TRUE(ps.isPlaying());
  s.Step(1, 0.1);
  EXPECT_EQ(ps.particleCount(), 20);  // capped by maxParticles
  s.Step(2, 0.1);
  for (const Particle& p : ps.particles()) {
    EXPECT_LT(p.position.y, 2.0f);  // gravity pulls them down
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
  }
  // 0.8 seconds have now passed, beyond both the 0.2 duration and the 0.5 lifetime, so nothing is
  // left to emit or to live.
  s.Step(5, 0.1);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, RateOverTimeEmitsForTheDurationInsideTheCone) {
  SteppedScene s;
  GameObject& drip = s.scene().Create({.name = "Drip", .active = false});
  auto& ps = drip.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.rateOverTime = 50;
  ps.duration = 1;
  // Lifetimes outlast the two-second run, so the live count equals the number emitted: 50 a second
  // for one second. The tolerance of 1 allows for frame rounding.
  ps.startLifetimeMin = ps.startLifetimeMax = 10;
  ps.direction = 90;
  ps.coneAngle = 20;
  s.scene().Build();
  drip.SetActive(true);
  s.Step(10);
  EXPECT_EQ(ps.particleCount(), 0);  // not playing yet
  ps.Play();
  s.RunFor(2.0);
  EXPECT_NEAR(ps.particleCount(), 50, 1);  // the run lasted one second
  EXPECT_TRUE(ps.isPlaying());             // still playing while particles live
  for (const Particle& p : ps.particles()) {
    // The cone angle reaches to each side of the direction: 90 - 20 = 70 up to 90 + 20 = 110
    // degrees.
    const float angle = std::atan2(p.velocity.y, p.velocity.x) * kRad2Deg;
    EXPECT_GE(angle, 70 - 1e-3f);
    EXPECT_LE(angle, 110 + 1e-3f);
  }
  ps.Stop(true);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(Trail, KeepsRecentPointsAndDropsOldOnes) {
  SteppedScene s;
  GameObject& blade = s.scene().Create({.name = "Blade"});
  auto& trail = blade.AddComponent<Trail>();
  trail.time = 0.1f;
  s.scene().Build();
  // Six frames of 0.01 seconds stay within the trail's 0.1, so no point has aged out when they are
  // counted.
  for (int i = 0; i < 6; ++i) {
    blade.transform.localPosition.x += 1;
    s.Step(1, 0.01);
  }
  EXPECT_EQ(trail.pointCount(), 6);
  s.Step(1, 0.01);  // standing still adds no point
  EXPECT_EQ(trail.pointCount(), 6);
  Time::SetTimeScale(0);  // a swipe trail ages in real time
  // 0.12 real seconds exceed the trail's 0.1, while game time stands still; ageing by game time
  // would keep all six points.
  s.Step(12, 0.01);
  EXPECT_EQ(trail.pointCount(), 1);  // only the resting head is left
}

}  // namespace
}  // namespace jb::test
