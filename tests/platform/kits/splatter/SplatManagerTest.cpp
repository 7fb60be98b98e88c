#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/RenderFixture.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// A scene with the camera at the origin (one unit = 100 logical pixels = 50 output pixels at 540 x 960) and a
// splat manager sorted behind the play.
struct SplatScene {
  SteppedScene stepped;
  SplatManager* splats = nullptr;
  Scene& scene() { return stepped.scene(); }
  RenderSystem& render() { return scene().System<RenderSystem>(); }

  SplatScene() {
    scene().Create({.name = "Main Camera"}).AddComponent<Camera>();
    splats = &scene().Create({.name = "Splats"}).AddComponent<SplatManager>();
    splats->sortingOrder = -1;
    scene().Build();
  }
  // One round blob of `size` units exactly on the point, nothing else: a picture a test can check.
  void OneBlobOnThePoint(float size) {
    splats->minBlobs = splats->maxBlobs = 1;
    splats->minBlobSize = splats->maxBlobSize = size;
    splats->blobSpread = 0;
    splats->minDroplets = splats->maxDroplets = 0;
  }
  // The output pixel at a world point, for an output of any size with the portrait screen filling it.
  static Color At(const PixelImage& p, Vector2 world) {
    const float scale = static_cast<float>(p.width) / 1080.0f;
    return p.GetPixel(static_cast<int>((540 + world.x * 100) * scale), static_cast<int>((960 - world.y * 100) * scale));
  }
};

float Degrees(Vector2 v) { return std::atan2(v.y, v.x) * kRad2Deg; }

// The widest empty angle around the point: below 180 degrees no half of the burst is empty.
float WidestGap(std::vector<float> angles) {
  if (angles.size() < 2) return 360;
  std::sort(angles.begin(), angles.end());
  float widest = angles.front() + 360 - angles.back();
  for (size_t i = 1; i < angles.size(); ++i) widest = std::max(widest, angles[i] - angles[i - 1]);
  return widest;
}

TEST(SplatManager, ASpawnRecordsABurstAroundThePointInEveryDirection) {
  SplatScene s;  // no display: the splats are recorded, not painted
  SplatManager& m = *s.splats;
  const Color juice{0.9f, 0.5f, 0.1f, 1};
  const Vector2 points[] = {{0, 0}, {2.5f, -3}, {-4, 7.5f}};
  size_t first = 0;
  for (const Vector2 at : points) {
    m.Spawn(at, juice);
    const std::vector<Splat> burst(m.splats().begin() + static_cast<std::ptrdiff_t>(first), m.splats().end());
    first = m.splats().size();
    int blobs = 0, drops = 0;
    std::vector<float> dropAngles;
    for (const Splat& splat : burst) {
      EXPECT_EQ(splat.color, juice);
      const Vector2 offset = splat.position - at;
      if (splat.droplet) {
        ++drops;
        EXPECT_GE(offset.magnitude(), m.minDropletDistance - 1e-4f);
        EXPECT_LE(offset.magnitude(), m.maxDropletDistance + 1e-4f);
        EXPECT_GE(splat.size, m.minDropletSize);
        EXPECT_LE(splat.size, m.maxDropletSize);
        dropAngles.push_back(Degrees(offset));
      } else {
        ++blobs;
        EXPECT_LE(offset.magnitude(), m.blobSpread + 1e-4f);
        EXPECT_GE(splat.size, m.minBlobSize);
        EXPECT_LE(splat.size, m.maxBlobSize);
      }
    }
    EXPECT_GE(blobs, m.minBlobs);
    EXPECT_LE(blobs, m.maxBlobs);
    EXPECT_GE(drops, m.minDroplets);
    EXPECT_LE(drops, m.maxDroplets);
    EXPECT_LT(WidestGap(dropAngles), 180.0f) << "a burst at (" << at.x << ", " << at.y << ") leaves a side bare";
  }
  EXPECT_EQ(m.burstCount(), 3);
  EXPECT_EQ(m.paintedCount(), 0);
  s.stepped.Step(3);  // frames with no display paint nothing and show nothing
  EXPECT_EQ(m.paintedCount(), 0);
  EXPECT_EQ(m.layerDrawCount(), 0);
}

TEST(SplatManager, ShapesComeFromTheKitsOwnGeneratorNotTheGames) {
  Random::InitState(42);
  const uint32_t expected[] = {Random::NextBits(), Random::NextBits()};
  Random::InitState(42);
  SplatScene a;  // SteppedScene seeds Random too: seed it again after
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) a.splats->Spawn(Vector3{1, 2, 0}, kRed);
  EXPECT_EQ(Random::NextBits(), expected[0]);
  EXPECT_EQ(Random::NextBits(), expected[1]);

  // The same seed paints the same bursts; another seed others.
  SplatScene b;
  for (int i = 0; i < 10; ++i) b.splats->Spawn(Vector3{1, 2, 0}, kRed);
  ASSERT_EQ(a.splats->splats().size(), b.splats->splats().size());
  for (size_t i = 0; i < a.splats->splats().size(); ++i)
    EXPECT_EQ(a.splats->splats()[i].position, b.splats->splats()[i].position);
  SplatScene c;
  c.splats->seed = 7;
  c.splats->Spawn(Vector3{1, 2, 0}, kRed);
  EXPECT_NE(c.splats->splats().front().position, a.splats->splats().front().position);
}

TEST(SplatManager, BadSettingsAndPositionsNeitherCrashNorPaintGarbage) {
  OffscreenDisplay display;
  SplatScene s;
  SplatManager& m = *s.splats;
  LogCapture log;
  m.Spawn(Vector3{std::numeric_limits<float>::quiet_NaN(), 0, 0}, kRed);
  m.Spawn(Vector3{0, std::numeric_limits<float>::infinity(), 0}, kRed);
  EXPECT_TRUE(m.splats().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // once, not at every cut

  m.minBlobs = 6, m.maxBlobs = 2;  // reversed bounds are read as 2..6
  m.minDroplets = -3, m.maxDroplets = -1;  // no droplets rather than a negative count
  m.Spawn(Vector3{1e30f, -1e30f, 0}, kRed);  // far outside the layer
  m.Spawn(Vector3{0, 0, 0}, kRed);
  const auto& all = m.splats();
  const long blobs = std::count_if(all.begin(), all.end(), [](const Splat& x) { return !x.droplet; });
  EXPECT_GE(blobs, 4);
  EXPECT_LE(blobs, 12);
  EXPECT_EQ(blobs, static_cast<long>(all.size()));
  s.stepped.Step();
  EXPECT_EQ(m.paintedCount(), static_cast<int>(all.size()));
  EXPECT_EQ(m.layerDrawCount(), 1);
}

TEST(SplatManager, ThousandsOfSplatsArePaintedOnceAndShownAsOneCopyPerFrame) {
  OffscreenDisplay display;
  SplatScene s;
  SplatManager& m = *s.splats;
  s.stepped.Step();
  EXPECT_EQ(m.layerDrawCount(), 0);  // nothing painted yet: nothing to show

  int i = 0;
  while (m.splats().size() < 5000) {
    m.Spawn(Vector3{-3.5f + static_cast<float>(i % 8), -7.5f + static_cast<float>(i / 8 % 16), 0}, kRed);  // inside the view
    ++i;
  }
  const int total = static_cast<int>(m.splats().size());
  EXPECT_EQ(m.paintedCount(), 0);  // painted at the next drawn frame, not at the spawn
  s.stepped.Step();
  EXPECT_EQ(m.paintedCount(), total);
  EXPECT_EQ(m.layerDrawCount(), 1);
  s.stepped.Step(4);
  EXPECT_EQ(m.layerPaintCount(), total);  // each splat once, never again
  EXPECT_EQ(m.layerDrawCount(), 5);  // one copy per frame, however many splats
  m.Spawn(Vector3{0, 0, 0}, kGreen);  // a later burst adds to the layer
  s.stepped.Step();
  EXPECT_EQ(m.layerPaintCount(), static_cast<int64_t>(m.splats().size()));
  EXPECT_EQ(m.layerDrawCount(), 6);
}

// Days of play spawn splats without end: the record keeps the newest, painted or not, and every splat is still
// painted once when a display draws between the bursts.
TEST(SplatManager, TheRecordKeepsTheNewestSplatsSoMemoryStaysFlat) {
  const size_t bound = SplatManager::kRecordedSplats + SplatManager::kRecordSlack;
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "with a display" : "headless");
    std::optional<OffscreenDisplay> display;
    if (drawn) display.emplace();
    SplatScene s;
    SplatManager& m = *s.splats;
    m.minBlobSize = m.maxBlobSize = 0.02f;  // tiny, so painting stays quick
    m.minDroplets = m.maxDroplets = 0;
    m.minBlobs = m.maxBlobs = 5;
    size_t largest = 0;
    int bursts = 0;
    while (static_cast<size_t>(bursts) * 5 < 3 * bound) {
      for (int i = 0; i < 200; ++i, ++bursts) {
        m.Spawn(Vector3{static_cast<float>(bursts % 7) - 3, static_cast<float>(bursts % 13) - 6, 0}, kRed);
        largest = std::max(largest, m.splats().size());
      }
      s.stepped.Step();
    }
    m.Spawn(Vector3{0, 0, 0}, kGreen);
    ++bursts;
    EXPECT_LT(largest, bound);
    EXPECT_EQ(m.splats().capacity(), SplatManager::kRecordCapacity) << "set aside once, never grown";
    EXPECT_GE(m.splats().size(), SplatManager::kRecordedSplats);
    EXPECT_EQ(m.burstCount(), bursts);
    EXPECT_TRUE(Near(m.splats().back().color, kGreen));  // the newest burst is the one kept
    if (drawn) {
      s.stepped.Step();
      EXPECT_EQ(m.paintedCount(), static_cast<int>(m.splats().size()));
      EXPECT_GE(m.layerPaintCount(), static_cast<int64_t>(3 * bound));  // none dropped before it was painted
    }
  }
}

TEST(SplatManager, TheLayerLiesInFrontOfTheBackgroundAndBehindThrownFruit) {
  OffscreenDisplay display;
  SplatScene s;
  const auto dir = TestDir("splats");
  GameObject& back = s.scene().Create({.name = "Background", .scale = {30, 30, 1}});
  auto& background = back.AddComponent<SpriteRenderer>(Sprite::Load(SquareSvg(dir, "blue", "#0000ff")));
  background.sortingOrder = -10;
  GameObject& fruitObject = s.scene().Create({.name = "Fruit"});  // half a unit across, at the origin
  auto& fruit = fruitObject.AddComponent<SpriteRenderer>(Sprite::Load(SquareSvg(dir, "green", "#00ff00", 50)));
  const std::vector<Renderer*> expected{&background, s.splats, &fruit};
  EXPECT_EQ(s.render().SortedRenderers(), expected);

  s.OneBlobOnThePoint(1.2f);  // a blob of 0.48 to 0.72 units' radius
  s.splats->Spawn(Vector3{0, 0, 0}, kRed);
  s.render().DrawFrame();
  const PixelImage p = s.render().ReadFrame();
  EXPECT_TRUE(Near(SplatScene::At(p, {0, 0}), kGreen));     // the fruit covers the splat
  EXPECT_TRUE(Near(SplatScene::At(p, {0.4f, 0}), kRed));     // the splat covers the background
  EXPECT_TRUE(Near(SplatScene::At(p, {0, -0.4f}), kRed));
  EXPECT_TRUE(Near(SplatScene::At(p, {3, 5}), kBlue));       // and lies only around its point
  EXPECT_TRUE(Near(SplatScene::At(p, {-1.2f, 0}), kBlue));
}

TEST(SplatManager, ANewDisplayGetsEverySplatPaintedAgain) {
  auto display = std::make_unique<OffscreenDisplay>();
  SplatScene s;
  s.OneBlobOnThePoint(1.2f);
  s.splats->Spawn(Vector3{2, 3, 0}, kRed);
  s.stepped.Step();
  EXPECT_TRUE(Near(SplatScene::At(s.render().ReadFrame(), {2, 3}), kRed));

  display.reset();  // the renderer and every texture of it are gone
  s.stepped.Step();  // nothing to draw into: the splats stay recorded
  EXPECT_EQ(s.splats->splats().size(), 1u);
  display = std::make_unique<OffscreenDisplay>();
  s.stepped.Step();
  EXPECT_EQ(s.splats->layerPaintCount(), 1);  // the same density: the kept pixels are uploaded again
  EXPECT_TRUE(Near(SplatScene::At(s.render().ReadFrame(), {2, 3}), kRed));

  display.reset();
  display = std::make_unique<OffscreenDisplay>(270, 480);  // half the density: painted again, at its place
  s.stepped.Step();
  EXPECT_EQ(s.splats->layerPaintCount(), 2);
  const PixelImage small = s.render().ReadFrame();
  EXPECT_TRUE(Near(SplatScene::At(small, {2, 3}), kRed));
  EXPECT_TRUE(Near(SplatScene::At(small, {-2, -3}), s.render().clearColor));
}

// A round drop exactly on the point: its edge lies where its size says in every direction, and a see-through
// splat over paint blends with it rather than replacing it.
TEST(SplatManager, ASplatCoversExactlyItsShapeAndBlendsOverPaint) {
  OffscreenDisplay display;
  SplatScene s;
  SplatManager& m = *s.splats;
  m.minBlobs = m.maxBlobs = 0;
  m.minDroplets = m.maxDroplets = 1;
  m.minDropletDistance = m.maxDropletDistance = 0;
  m.minDropletSize = m.maxDropletSize = 2;  // one unit's radius: 50 output pixels
  m.Spawn(Vector3{-2, 3, 0}, kRed);
  m.Spawn(Vector3{2, -3, 0}, kRed);
  m.Spawn(Vector3{2, -3, 0}, Color{0, 0, 1, 0.5f});  // half see-through, over the second
  s.stepped.Step();
  const PixelImage p = s.render().ReadFrame();
  const Color clear = s.render().clearColor, purple{0.5f, 0, 0.5f, 1};
  for (int k = 0; k < 16; ++k) {
    const float a = static_cast<float>(k) * 2 * kPi / 16;
    const Vector2 dir{std::cos(a), std::sin(a)};
    SCOPED_TRACE(k);
    EXPECT_TRUE(Near(SplatScene::At(p, Vector2{-2, 3} + dir * 0.92f), kRed));
    EXPECT_TRUE(Near(SplatScene::At(p, Vector2{-2, 3} + dir * 1.08f), clear));
    EXPECT_TRUE(Near(SplatScene::At(p, Vector2{-2, 3} + dir * 0.3f), kRed));
    EXPECT_TRUE(Near(SplatScene::At(p, Vector2{2, -3} + dir * 0.5f), purple));
    EXPECT_TRUE(Near(SplatScene::At(p, Vector2{2, -3} + dir * 1.08f), clear));
  }
}

// A cut paints its splats in its own frame; many cuts at once are painted over the next few frames, in order,
// each splat once. The layer's extent is fixed at the first drawn frame, its pixels wait for the first cut.
TEST(SplatManager, CutsAtOnceArePaintedOverAFewFramesEachSplatOnce) {
  OffscreenDisplay display;
  SplatScene s;
  SplatManager& m = *s.splats;
  s.stepped.Step(3);
  EXPECT_GT(m.layerWorldRect().width, 0);  // fixed before anything was spawned
  EXPECT_EQ(m.layerDrawCount(), 0);
  EXPECT_EQ(m.layerBytes(), 0u) << "a screen with no splats holds no layer";

  m.Spawn(Vector3{0, 0, 0}, kRed);  // the first cut: its two pieces
  m.Spawn(Vector3{0.3f, 0, 0}, kRed);
  s.stepped.Step();
  EXPECT_EQ(m.paintedCount(), static_cast<int>(m.splats().size()));
  EXPECT_GT(m.layerBytes(), 0u);
  m.Spawn(Vector3{-2, 4, 0}, kGreen);  // a later cut, too
  m.Spawn(Vector3{-1.7f, 4, 0}, kGreen);
  s.stepped.Step();
  EXPECT_EQ(m.paintedCount(), static_cast<int>(m.splats().size()));

  for (int i = 0; i < 12; ++i)  // six cuts in one frame, all over the screen
    m.Spawn(Vector3{-3 + static_cast<float>(i % 4) * 2, -6 + static_cast<float>(i / 2) * 2, 0}, kBlue);
  const int waiting = static_cast<int>(m.splats().size()) - m.paintedCount();
  const int before = m.paintedCount();
  s.stepped.Step();
  EXPECT_GT(m.paintedCount(), before);
  EXPECT_LT(m.paintedCount(), static_cast<int>(m.splats().size()));  // the rest wait for the next frames
  int frames = 1;
  while (m.paintedCount() < static_cast<int>(m.splats().size()) && frames < 10) {
    s.stepped.Step();
    ++frames;
  }
  EXPECT_LE(frames, 4);  // a frame or three later, not a visible wait
  EXPECT_EQ(m.paintedCount(), before + waiting);
  s.stepped.Step(3);
  EXPECT_EQ(m.layerPaintCount(), static_cast<int64_t>(m.splats().size()));  // none twice, none lost
  const PixelImage p = s.render().ReadFrame();
  EXPECT_TRUE(Near(SplatScene::At(p, {-3, -6}), kBlue));
  EXPECT_TRUE(Near(SplatScene::At(p, {3, 4}), kBlue));  // the last burst spawned
}

// Not a check: writes a frame of splats as a picture, to look at.
TEST(SplatManager, DISABLED_WritesAPicture) {
  OffscreenDisplay display;
  SplatScene s;
  const Color colours[] = {{0.9f, 0.22f, 0.21f, 1}, {0.49f, 0.7f, 0.26f, 1}, {1, 0.7f, 0, 1}, {0.56f, 0.14f, 0.67f, 1}};
  for (int i = 0; i < 12; ++i)
    s.splats->Spawn(Vector3{-3.5f + 2.3f * static_cast<float>(i % 4), -5.0f + 4.0f * static_cast<float>(i / 4), 0},
                    colours[i % 4]);
  s.stepped.Step();
  s.render().SaveScreenshot((TestDir("splats") / "splats.png").string());
}

TEST(SplatManager, TheLayerGoesWithTheScenesManagerOnReload) {
  OffscreenDisplay display;
  SteppedScene stepped([](Scene& scene) {
    scene.Create({.name = "Main Camera"}).AddComponent<Camera>();
    scene.Create({.name = "Splats"}).AddComponent<SplatManager>().sortingOrder = -1;
  });
  stepped.scene().Build();
  auto* first = stepped.scene().FindObjectOfType<SplatManager>();
  ASSERT_NE(first, nullptr);
  first->Spawn(Vector3{0, 0, 0}, kRed);
  stepped.Step();
  const PixelImage before = stepped.scene().System<RenderSystem>().ReadFrame();
  EXPECT_TRUE(Near(SplatScene::At(before, {0, 0}), kRed));

  stepped.scene().Reload();
  stepped.Step(2);
  auto* second = stepped.scene().FindObjectOfType<SplatManager>();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->splats().empty());
  const PixelImage after = stepped.scene().System<RenderSystem>().ReadFrame();
  EXPECT_TRUE(Near(SplatScene::At(after, {0, 0}), stepped.scene().System<RenderSystem>().clearColor));
}

}  // namespace
}  // namespace jb::test
