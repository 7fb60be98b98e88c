#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "RenderFixture.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Left half red, right half blue, drawn for 200 x 100 but asked for at 64 x 32.
std::string HalvesSvg() {
  return WriteFile(TestDir("texture") / "halves.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
                   "<rect x='0' width='100' height='100' fill='#ff0000'/>"
                   "<rect x='100' width='100' height='100' fill='#0000ff'/></svg>");
}

TEST(Texture, SvgIsRasterisedAtTheAskedSize) {
  const Texture t = Texture::Load(HalvesSvg());
  EXPECT_TRUE(t.loaded());
  EXPECT_EQ(t.size(), (Vector2{200, 100}));
  const PixelImage p = t.ReadPixels(64, 32);
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 32);
  EXPECT_TRUE(Near(p.GetPixel(10, 16), kRed));
  EXPECT_TRUE(Near(p.GetPixel(54, 16), kBlue));
  Texture::ClearCache();
}

TEST(Texture, MissingFileWarnsOnceAndDrawsAMagentaChecker) {
  LogCapture log;
  const Texture t = Texture::Load((TestDir("texture") / "no-such-fruit.svg").string());
  EXPECT_FALSE(t.loaded());
  EXPECT_FALSE(Texture::Load((TestDir("texture") / "no-such-fruit.svg").string()).loaded());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no-such-fruit.svg"));
  const PixelImage p = t.ReadPixels();
  ASSERT_FALSE(p.empty());
  bool magenta = false;
  for (int x = 0; x < p.width; ++x) magenta = magenta || Near(p.GetPixel(x, 0), {1, 0, 1, 1});
  EXPECT_TRUE(magenta);
  Texture::ClearCache();
}

TEST(Texture, SizeBucketsRoundUpByAtMostAQuarterAndKeepTheAspect) {
  struct Case {
    int w, h, bucketW, bucketH;
  } cases[] = {{10, 5, 16, 8}, {64, 32, 64, 32}, {65, 65, 80, 80}, {100, 50, 112, 56}, {250, 500, 256, 512},
               {0, 0, 1, 1},   {9000, 10, 4096, 5}};
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    Texture::SizeBucket(w, h);
    EXPECT_EQ(w, c.bucketW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.bucketH) << c.w << "x" << c.h;
    if (c.w > 16 && c.w < 4096) {
      EXPECT_LE(w, c.w * 5 / 4) << c.w;
    }
  }
}

TEST(Texture, ASvgDrawnAtManySizesRasterisesOncePerBucketNotPerFrame) {
  OffscreenDisplay display;
  SteppedScene s;
  RenderSystem& render = s.scene().System<RenderSystem>();
  const Texture t = Texture::Load(HalvesSvg());
  auto drawAt = [&](float width) {
    render.DrawTexture({.texture = t, .dest = {100, 100, width, width / 2}});
  };
  for (int frame = 0; frame < 30; ++frame) drawAt(200);
  EXPECT_EQ(Texture::cachedRasterCount(), 1);
  // Scale 0.5: 200..208 logical pixels are 100..104 device pixels, all in the 112 bucket.
  for (float w = 200; w <= 208; w += 1) drawAt(w);
  EXPECT_EQ(Texture::cachedRasterCount(), 1);
  drawAt(400);
  EXPECT_EQ(Texture::cachedRasterCount(), 2);
  // A horizontal squash (a sprite turning about y) keeps the raster chosen by the height.
  for (float w = 400; w > 20; w -= 20) render.DrawTexture({.texture = t, .dest = {100, 100, w, 200}});
  EXPECT_EQ(Texture::cachedRasterCount(), 2);
}

}  // namespace
}  // namespace jb::test
