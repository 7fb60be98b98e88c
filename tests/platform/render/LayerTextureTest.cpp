// The layer texture on the software renderer: clear, covered and half-covered pixels shown over what was drawn
// before it and under what comes after, a later upload shown, the clip rectangle kept, and a scaled copy.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/LayerTexture.h"
#include "platform/render/RenderSystem.h"

namespace jb::test {
namespace {

// A layer 90 texels wide and 64 tall in three stripes: covered red, clear, half-covered green. The display shows
// logical pixels at half size, so a dest of 180 x 128 logical pixels is a copy of the same size.
constexpr int kW = 90, kH = 64;
constexpr uint32_t kRedPixel = 0xFFFF0000u, kClearPixel = 0, kHalfGreenPixel = 0x8000FF00u;

std::vector<uint32_t> Stripes() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p[static_cast<size_t>(y * kW + x)] = x < 30 ? kRedPixel : x < 60 ? kClearPixel : kHalfGreenPixel;
  return p;
}

struct LayerScene {
  OffscreenDisplay display;
  Scene scene;
  LayerTexture layer;
  std::vector<uint32_t> pixels = Stripes();
  std::function<void(RenderSystem&)> draw;

  LayerScene() {
    EXPECT_TRUE(layer.Prepare(kW, kH));
    layer.Upload(pixels, kW, 0, 0, kW, kH);
    RenderSystem& render = scene.System<RenderSystem>();
    render.AddOverlay(0, [this, &render] { draw(render); });
  }
  // The output pixel at texel (x, y) of the layer when it is copied with its top-left corner at output (100, 300).
  Color At(int x, int y) {
    RenderSystem& render = scene.System<RenderSystem>();
    render.DrawFrame();
    return render.ReadFrame().GetPixel(100 + x, 300 + y);
  }
  // Logical rectangle whose top-left corner is output pixel (100, 300).
  static Rect Dest(float scale = 1) { return {200, 1920 - 600 - 128 * scale, 180 * scale, 128 * scale}; }
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

TEST(LayerTexture, ShowsEachKindOfPixelBetweenWhatCameBeforeAndAfter) {
  LayerScene s;
  ASSERT_TRUE(s.layer.valid());
  const Rect dest = LayerScene::Dest();
  s.draw = [&](RenderSystem& render) {
    render.FillRect({200, dest.y, 180, 64}, kBlue);  // under the lower half of the layer
    s.layer.Draw(render, {}, dest);
    render.FillRect({200, dest.y + 124, 180, 4}, Color{0, 0, 0, 1});  // over its top two rows
  };
  const Color clear = s.scene.System<RenderSystem>().clearColor;
  EXPECT_TRUE(Near(s.At(10, 10), kRed));
  EXPECT_TRUE(Near(s.At(45, 10), clear)) << "a clear texel leaves what is under it";
  EXPECT_TRUE(Near(s.At(45, 50), kBlue)) << "a clear texel leaves what is under it";
  const Color half{(0 + clear.r) / 2, (1 + clear.g) / 2, (0 + clear.b) / 2, 1};
  EXPECT_TRUE(Near(s.At(75, 10), half, 0.03f)) << "a half-covered texel is blended";
  EXPECT_TRUE(Near(s.At(75, 50), Color{0, 0.5f, 0.5f, 1}, 0.03f));
  EXPECT_TRUE(Near(s.At(10, 0), Color{0, 0, 0, 1})) << "what is drawn after the layer covers it";
  EXPECT_TRUE(Near(s.At(10, 63), kRed)) << "the last row is shown";
  EXPECT_TRUE(Near(s.At(10, 64), clear)) << "nothing past the layer";
  EXPECT_EQ(s.layer.drawCount(), 8);
}

TEST(LayerTexture, ALaterUploadIsShownInTheRowsItTouches) {
  LayerScene s;
  s.draw = [&](RenderSystem& render) { s.layer.Draw(render, {}, LayerScene::Dest()); };
  EXPECT_TRUE(Near(s.At(45, 40), s.scene.System<RenderSystem>().clearColor));
  for (int y = 30; y < 50; ++y)
    for (int x = 30; x < 60; ++x) s.pixels[static_cast<size_t>(y * kW + x)] = 0xFF0000FFu;
  s.layer.Upload(s.pixels, kW, 30, 30, 30, 20);
  EXPECT_TRUE(Near(s.At(45, 40), kBlue));
  EXPECT_TRUE(Near(s.At(45, 29), s.scene.System<RenderSystem>().clearColor)) << "rows above the upload unchanged";
  EXPECT_TRUE(Near(s.At(10, 40), kRed));
}

TEST(LayerTexture, KeepsToTheClipRectangleAndCopiesAPartOfItself) {
  LayerScene s;
  const Rect dest = LayerScene::Dest();
  s.draw = [&](RenderSystem& render) {
    render.PushClipRect({200, dest.y, 40, dest.height});  // the left 20 output pixels only
    s.layer.Draw(render, {}, dest);
    render.PopClipRect();
  };
  const Color clear = s.scene.System<RenderSystem>().clearColor;
  EXPECT_TRUE(Near(s.At(10, 10), kRed));
  EXPECT_TRUE(Near(s.At(25, 10), clear)) << "clipped away";
  // A part of the layer: texels 60.. 89 (the green stripe) to the same corner.
  s.draw = [&](RenderSystem& render) { s.layer.Draw(render, {60, 0, 30, 64}, {200, dest.y, 60, 128}); };
  EXPECT_TRUE(Near(s.At(10, 10), Color{(0 + clear.r) / 2, (1 + clear.g) / 2, (0 + clear.b) / 2, 1}, 0.03f));
  EXPECT_TRUE(Near(s.At(40, 10), clear));
}

TEST(LayerTexture, AScaledCopyGoesThroughTheRenderer) {
  LayerScene s;
  s.draw = [&](RenderSystem& render) { s.layer.Draw(render, {}, LayerScene::Dest(2)); };
  EXPECT_TRUE(Near(s.At(20, 20), kRed));
  EXPECT_TRUE(Near(s.At(150, 120), Color{0, 1, 0, 1}, 0.6f)) << "the green stripe, twice as far";
  EXPECT_FALSE(Near(s.At(150, 120), s.scene.System<RenderSystem>().clearColor));
  // The renderer's texture is made for the first scaled copy; an upload after it shows in both kinds of copy.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) s.pixels[static_cast<size_t>(y * kW + x)] = 0xFF0000FFu;
  s.layer.Upload(s.pixels, kW, 0, 0, 10, 10);
  EXPECT_TRUE(Near(s.At(8, 8), kBlue));
  EXPECT_TRUE(Near(s.At(30, 30), kRed));
  s.draw = [&](RenderSystem& render) { s.layer.Draw(render, {}, LayerScene::Dest()); };
  EXPECT_TRUE(Near(s.At(5, 5), kBlue));
  EXPECT_TRUE(Near(s.At(15, 15), kRed));
}

}  // namespace
}  // namespace jb::test
