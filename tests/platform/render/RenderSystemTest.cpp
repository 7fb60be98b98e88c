#include <gtest/gtest.h>
#include <functional>

#include "platform/animation/AnimationTargets.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LayerTexture.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "RenderFixture.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// A scene with the camera at the origin and one-unit squares (100 logical pixels, 50 output pixels).
struct SpriteScene {
  OffscreenDisplay display;
  SteppedScene stepped;
  std::filesystem::path dir = TestDir("frame");
  Scene& scene() { return stepped.scene(); }
  RenderSystem& render() { return scene().System<RenderSystem>(); }

  SpriteScene() {
    scene().Create({.name = "Main Camera"}).AddComponent<Camera>();
    scene().Build();
  }
  SpriteRenderer& Square(const std::string& fill, Vector3 position, int order = 0) {
    GameObject& o = scene().Create({.name = fill, .position = position});
    auto& r = o.AddComponent<SpriteRenderer>(Sprite::Load(SquareSvg(dir, fill.substr(1), fill)));
    r.sortingOrder = order;
    return r;
  }
  PixelImage Frame() {
    render().DrawFrame();
    return render().ReadFrame();
  }
  // The output pixel at a logical point.
  static Color At(const PixelImage& p, float lx, float ly) {
    return p.GetPixel(static_cast<int>(lx / 2), static_cast<int>((1920 - ly) / 2));
  }
};

TEST(RenderSystem, HeadlessFrameOfSpritesIsSavedAsANonBlankPng) {
  SpriteScene s;
  s.Square("#ff0000", {0, 0, 0});
  s.Square("#00ff00", {2, 3, 0});
  s.Square("#0000ff", {-3, -5, 0});
  s.stepped.Step();  // the frame's Render hook draws
  EXPECT_EQ(s.render().framesDrawn(), 1);
  const std::string path = (s.dir / "shot.png").string();
  std::filesystem::remove(path);
  ASSERT_TRUE(s.render().SaveScreenshot(path));

  const auto shot = PixelImage::LoadFile(path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 540);
  EXPECT_EQ(shot->height, 960);
  // Three squares of 50 x 50 output pixels on the cleared background.
  const int covered = CountDifferent(*shot, s.render().clearColor);
  EXPECT_NEAR(covered, 3 * 50 * 50, 300);
  // World (x, y) lands at logical (540 + 100x, 960 + 100y): y up, origin bottom left.
  EXPECT_TRUE(Near(SpriteScene::At(*shot, 540, 960), kRed));
  EXPECT_TRUE(Near(SpriteScene::At(*shot, 740, 1260), kGreen));
  EXPECT_TRUE(Near(SpriteScene::At(*shot, 240, 460), kBlue));
  EXPECT_TRUE(Near(SpriteScene::At(*shot, 540, 1100), s.render().clearColor));
}

TEST(RenderSystem, OnRequestModeDrawsOnlyRequestedFrames) {
  SpriteScene s;
  s.render().SetDrawMode(DrawMode::OnRequest);
  s.stepped.Step(5);
  EXPECT_EQ(s.render().framesDrawn(), 0);
  s.render().RequestFrame();
  s.stepped.Step(3);
  EXPECT_EQ(s.render().framesDrawn(), 1);
}

TEST(RenderSystem, SortsByLayerThenOrderThenCreation) {
  SpriteScene s;
  SpriteRenderer& a = s.Square("#ff0000", {0, 0, 0}, 5);
  SpriteRenderer& b = s.Square("#00ff00", {0.3f, 0, 0}, 5);  // same order, made later: on top of a
  SpriteRenderer& c = s.Square("#0000ff", {0.6f, 0, 0}, -1);
  SpriteRenderer& d = s.Square("#0000ff", {0.6f, 0, 0}, -9);
  d.sortingLayer = 1;  // a higher layer beats any order
  const std::vector<Renderer*> expected{&c, &a, &b, &d};
  EXPECT_EQ(s.render().SortedRenderers(), expected);

  // On screen: b covers a where they overlap, and the clone of a sorts after everything of its order.
  const PixelImage p = s.Frame();
  EXPECT_TRUE(Near(SpriteScene::At(p, 500, 960), kRed));
  EXPECT_TRUE(Near(SpriteScene::At(p, 535, 960), kGreen));
  EXPECT_TRUE(Near(SpriteScene::At(p, 600, 960), kBlue));
  SpriteRenderer& copy = s.scene().Instantiate(a);
  EXPECT_EQ(s.render().SortedRenderers().at(3), &copy);
}

TEST(RenderSystem, TurningAboutYSquashesASpriteByCosine) {
  SpriteScene s;
  SpriteRenderer& r = s.Square("#ff0000", {0, 0, 0});
  struct Case {
    float degrees, expectedWidth;  // output pixels of a 50-pixel square
  } cases[] = {{0, 50}, {60, 25}, {89.5f, 0}, {120, 25}, {180, 50}};
  for (const Case& c : cases) {
    r.transform().localEulerAngles.y = c.degrees;
    const PixelImage p = s.Frame();
    int width = 0;
    for (int x = 0; x < p.width; ++x) width += Near(p.GetPixel(x, 480), kRed, 0.3f) ? 1 : 0;
    EXPECT_NEAR(width, c.expectedWidth, 2) << c.degrees << " degrees";
  }
}

TEST(RenderSystem, OverlaysDrawAfterTheWorldInOrderAndClip) {
  SpriteScene s;
  s.Square("#ff0000", {0, 0, 0});
  RenderSystem& render = s.render();
  std::vector<int> calls;
  render.AddOverlay(10, [&] {
    calls.push_back(10);
    render.PushClipRect({500, 900, 40, 1000});  // only x 500..540 of the fill below shows
    render.FillRect({0, 0, 1080, 1920}, kBlue);
    render.PopClipRect();
  });
  const auto early = render.AddOverlay(-5, [&] { calls.push_back(-5); });
  const PixelImage p = s.Frame();
  EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
  EXPECT_TRUE(Near(SpriteScene::At(p, 520, 960), kBlue));   // the overlay covers the world inside the clip
  EXPECT_TRUE(Near(SpriteScene::At(p, 560, 960), kRed));    // and leaves it outside
  EXPECT_TRUE(Near(SpriteScene::At(p, 520, 800), render.clearColor));  // below the clip
  render.RemoveOverlay(early);
  calls.clear();
  s.Frame();
  EXPECT_EQ(calls, (std::vector<int>{10}));
}

TEST(RenderSystem, LetterboxBarsStayBlackInAWideOutput) {
  OffscreenDisplay display(400, 200);  // 1080 x 1920 fits as 112.5 x 200 in the middle
  SteppedScene stepped;
  RenderSystem& render = stepped.scene().System<RenderSystem>();
  render.AddOverlay(0, [&] { render.FillRect({-5000, -5000, 20000, 20000}, kRed); });
  render.DrawFrame();
  const PixelImage p = render.ReadFrame();
  EXPECT_TRUE(Near(p.GetPixel(10, 100), Color::black()));
  EXPECT_TRUE(Near(p.GetPixel(200, 100), kRed));
  EXPECT_TRUE(Near(p.GetPixel(390, 100), Color::black()));
}

TEST(RenderSystem, WithoutADisplayEveryDrawIsANoOp) {
  SteppedScene stepped;
  Scene& scene = stepped.scene();
  scene.Create({.name = "Main Camera"}).AddComponent<Camera>();
  scene.Create({.name = "Fruit"}).AddComponent<SpriteRenderer>(Sprite::Load("art/missing.svg"));
  RenderSystem& render = scene.System<RenderSystem>();
  int overlayCalls = 0;
  render.AddOverlay(0, [&] { ++overlayCalls; });
  scene.Build();
  stepped.Step(3);
  EXPECT_FALSE(render.hasRenderer());
  EXPECT_EQ(render.framesDrawn(), 0);
  EXPECT_EQ(overlayCalls, 0);
  render.FillRect({0, 0, 10, 10}, kRed);
  render.PushClipRect({0, 0, 1, 1});
  render.PopClipRect();
  render.PopClipRect();  // one pop too many is harmless
  LogCapture log;
  EXPECT_FALSE(render.SaveScreenshot((TestDir("frame") / "none.png").string()));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(RenderSystem, ScreenshotToAnUnwritablePathFailsWithAMessage) {
  SpriteScene s;
  s.Square("#ff0000", {0, 0, 0});
  s.Frame();
  LogCapture log;
  EXPECT_FALSE(s.render().SaveScreenshot((s.dir / "no-such-folder" / "shot.png").string()));
  EXPECT_TRUE(log.Contains("no-such-folder"));
}

TEST(RenderSystem, AnimationsReachASpriteRenderersAlphaAndColour) {
  SteppedScene stepped;
  stepped.scene().System<RenderSystem>();  // registers the bindings
  GameObject& fruit = stepped.scene().Create({.name = "Fruit"});
  auto& r = fruit.AddComponent<SpriteRenderer>();
  EXPECT_TRUE(AnimationTargets::Apply(fruit, Property::Alpha, 0.25f));
  EXPECT_FLOAT_EQ(r.color.a, 0.25f);
  EXPECT_TRUE(AnimationTargets::Apply(fruit, Property::Color, Vector3{1, 0, 0}));  // three values keep the alpha
  EXPECT_EQ(r.color, (Color{1, 0, 0, 0.25f}));
  AnimationValue read;
  EXPECT_TRUE(AnimationTargets::Read(fruit, Property::Color, read));
  EXPECT_EQ(read.color(), r.color);
  GameObject& empty = stepped.scene().Create({.name = "Empty"});
  EXPECT_FALSE(AnimationTargets::Apply(empty, Property::Alpha, 0.5f));
}

}  // namespace
}  // namespace jb::test

namespace jb::test {
namespace {

// A window draws only frames that differ from the one on screen; every kind of change must still reach it, or
// the player would look at a stale picture.
TEST(RenderSystem, WhenChangedModeDrawsOnlyFramesThatDifferFromTheShownOne) {
  SpriteScene s;
  s.render().SetDrawMode(DrawMode::WhenChanged);
  SpriteRenderer& square = s.Square("#ff0000", {0, 0, 0});
  auto solid = [](uint32_t rgba) {
    PixelImage image{.width = 100, .height = 100, .pixels = std::vector<uint32_t>(100 * 100, rgba)};
    return Texture::FromPixels(std::move(image), "solid");
  };
  LayerTexture layer;
  std::vector<uint32_t> layerPixels(64 * 64, 0);
  s.render().AddOverlay(0, [&] {
    if (layer.valid()) layer.Draw(s.render(), {}, {0, 0, 128, 128});
  });
  ASSERT_TRUE(layer.Prepare(64, 64));
  layer.Upload(layerPixels, 64, 0, 0, 64, 64);

  s.stepped.Step(3);
  EXPECT_EQ(s.render().framesDrawn(), 1) << "the first frame is drawn, the same two after it are not";
  EXPECT_EQ(s.render().framesUnchanged(), 2);

  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a sprite moved", [&] { square.transform().SetPosition({1, 0, 0}); }},
      {"a tint", [&] { square.color = kGreen; }},
      {"a new texture in the old one's place", [&] { square.sprite.texture = solid(0x00ff00ffu); }},
      {"another new texture", [&] { square.sprite.texture = solid(0x0000ffffu); }},
      {"a layer upload", [&] {
         layerPixels.assign(layerPixels.size(), 0xff0000ffu);
         layer.Upload(layerPixels, 64, 0, 0, 64, 64);
       }},
      {"the display's picture lost", [] { Display::Damage(); }},
      {"a frame asked for", [&] { s.render().RequestFrame(); }},
      {"the clear colour", [&] { s.render().clearColor = kBlue; }},
  };
  for (const auto& c : changes) {
    const int64_t drawn = s.render().framesDrawn();
    c.make();
    s.stepped.Step(2);
    EXPECT_EQ(s.render().framesDrawn(), drawn + 1) << c.change << " must draw one frame, then nothing more";
  }
  // What is on screen is the latest state: the blue texture tinted green (black) at x = 1, the blue clear
  // colour where the red square first stood.
  const PixelImage shown = s.render().ReadFrame();
  EXPECT_TRUE(Near(SpriteScene::At(shown, 640, 960), Color{0, 0, 0, 1}));
  EXPECT_TRUE(Near(SpriteScene::At(shown, 520, 960), kBlue));
}

// A screen's opaque backdrop over the whole output hides the play world under it: a change there is no change
// on screen and draws nothing, while the same change under a translucent or smaller backdrop must draw.
TEST(RenderSystem, WhenChangedModeIgnoresChangesUnderAnOpaqueFullScreenFill) {
  const struct {
    const char* backdrop;
    Rect rect;
    float alpha;
    bool hides;
  } cases[] = {
      {"opaque over the whole output", {0, 0, 1080, 1920}, 1, true},
      {"opaque and larger than the output", {-10, -10, 1100, 1940}, 1, true},
      {"translucent", {0, 0, 1080, 1920}, 0.9f, false},
      {"short of the top", {0, 0, 1080, 1900}, 1, false},
  };
  for (const auto& c : cases) {
    SpriteScene s;
    s.render().SetDrawMode(DrawMode::WhenChanged);
    SpriteRenderer& square = s.Square("#ff0000", {0, 0, 0});
    Color backdrop{0.9f, 0.8f, 0.6f, c.alpha};
    s.render().AddOverlay(0, [&] { s.render().FillRect(c.rect, backdrop); });
    s.stepped.Step(2);
    ASSERT_EQ(s.render().framesDrawn(), 1) << c.backdrop;
    square.transform().SetPosition({1, 0, 0});
    s.stepped.Step(2);
    EXPECT_EQ(s.render().framesDrawn(), c.hides ? 1 : 2) << c.backdrop << ": a sprite moved under it";
    backdrop.r = 0.5f;
    s.stepped.Step(2);
    EXPECT_EQ(s.render().framesDrawn(), c.hides ? 2 : 3) << c.backdrop << ": the backdrop itself changed";
    // Art the backdrop hides is never rasterised for the frames drawn.
    EXPECT_EQ(Texture::cachedRasterCount(), c.hides ? 0 : 1) << c.backdrop;
    if (c.hides) {
      s.render().RequestFrame();  // a frame drawn for another reason shows the world as it is now, under it
      s.stepped.Step();
      const PixelImage shown = s.render().ReadFrame();
      EXPECT_TRUE(Near(SpriteScene::At(shown, 540, 960), backdrop)) << c.backdrop;
    }
  }
}

// The world under the menu is left out of the frames drawn, but what is drawn over the backdrop is not; the
// hidden art goes to the raster cache on quiet frames, so it shows at once, whole, when the backdrop goes.
TEST(RenderSystem, ArtUnderTheBackdropIsCachedOnQuietFramesAndShowsWholeWhenItGoes) {
  SpriteScene s;
  const std::filesystem::path cache = TestDir("hidden") / "cache";
  std::filesystem::remove_all(cache);
  RasterCache::SetFolder(cache.string());
  s.render().SetDrawMode(DrawMode::WhenChanged);
  s.Square("#ff0000", {0, 0, 0});
  bool menu = true;
  const Texture badge = Texture::Load(SquareSvg(s.dir, "badge", "#0000ff"));
  s.render().AddOverlay(0, [&] {
    if (!menu) return;
    s.render().FillRect({0, 0, 1080, 1920}, kGreen);
    s.render().DrawTexture({.texture = badge, .dest = {100, 100, 100, 100}});
  });
  s.stepped.Step();
  EXPECT_EQ(Texture::cachedRasterCount(), 1) << "only the badge over the backdrop";
  EXPECT_TRUE(Near(SpriteScene::At(s.render().ReadFrame(), 150, 150), kBlue));
  EXPECT_TRUE(Near(SpriteScene::At(s.render().ReadFrame(), 540, 960), kGreen));
  EXPECT_EQ(RasterCache::counts().written, 1);

  s.stepped.Step(3);  // quiet frames
  EXPECT_EQ(s.render().framesDrawn(), 1);
  EXPECT_EQ(RasterCache::counts().written, 2) << "the hidden square, put in the cache";
  EXPECT_EQ(Texture::cachedRasterCount(), 1) << "and not held in memory";

  menu = false;
  s.stepped.Step();
  EXPECT_EQ(RasterCache::counts().hits, 1);
  EXPECT_TRUE(Near(SpriteScene::At(s.render().ReadFrame(), 540, 960), kRed));
  RasterCache::SetFolder("");
}

}  // namespace
}  // namespace jb::test
