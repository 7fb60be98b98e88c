#include <gtest/gtest.h>

#include <optional>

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
  // The shared colour edge lies at x = 100 of 200, so at any raster width it falls exactly in the
  // middle.
  return WriteFile(TestDir("texture") / "halves.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
                   "<rect x='0' width='100' height='100' fill='#ff0000'/>"
                   "<rect x='100' width='100' height='100' fill='#0000ff'/></svg>");
}

TEST(Texture, SvgIsRasterisedAtTheAskedSize) {
  const Texture t = Texture::Load(HalvesSvg());
  EXPECT_TRUE(t.loaded());
  // The size is the one the document declares, and stays 200 x 100 whatever size the pixels are
  // later read at.
  EXPECT_EQ(t.size(), (Vector2{200, 100}));
  const PixelImage p = t.ReadPixels(64, 32);
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 32);
  // At 64 wide the edge is at x = 32; sampling at 10 and 54 stays clear of blended pixels there.
  EXPECT_TRUE(Near(p.GetPixel(10, 16), kRed));
  EXPECT_TRUE(Near(p.GetPixel(54, 16), kBlue));
  Texture::ClearCache();
}

TEST(Texture, MissingFileWarnsOnceAndDrawsAMagentaChecker) {
  // The capture must exist before the first load, or the warning would be missed and the count
  // below would be 0.
  LogCapture log;
  const Texture t = Texture::Load((TestDir("texture") / "no-such-fruit.svg").string());
  EXPECT_FALSE(t.loaded());
  // A second load of the same missing path fails too but adds no warning, so the count of 1 below
  // covers both loads.
  EXPECT_FALSE(Texture::Load((TestDir("texture") / "no-such-fruit.svg").string()).loaded());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no-such-fruit.svg"));
  const PixelImage p = t.ReadPixels();
  ASSERT_FALSE(p.empty());
  bool magenta = false;
  // One magenta pixel in the top row is enough, so the test does not depend on which checker
  // colour comes first.
  for (int x = 0; x < p.width; ++x) magenta = magenta || Near(p.GetPixel(x, 0), {1, 0, 1, 1});
  EXPECT_TRUE(magenta);
  Texture::ClearCache();
}

// The longer side picks the bucket and the other side is scaled by the same ratio. For 100 x 50,
// 100 goes up to 112 and 50 * 112 / 100 gives 56. For 9000 x 10, the long side is capped at 4096
// and 10 * 4096 / 9000, about 4.6, becomes 5. Zero sizes become 1 x 1.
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
    // The quarter limit does not hold at the ends: 10 goes up to the smallest bucket, 16, which is
    // more than 12, and 9000 is cut down to 4096.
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
  // Height is half the width, which matches the 2:1 art, so nothing is squashed and the width
  // alone decides the raster.
  auto drawAt = [&](float width) {
    render.DrawTexture({.texture = t, .dest = {100, 100, width, width / 2}});
  };
  for (int frame = 0; frame < 30; ++frame) drawAt(200);
  EXPECT_EQ(Texture::cachedRasterCount(), 1);
  // Scale 0.5: 200..208 logical pixels are 100..104 device pixels, all in the 112 bucket.
  for (float w = 200; w <= 208; w += 1) drawAt(w);
  EXPECT_EQ(Texture::cachedRasterCount(), 1);
  // 400 logical pixels are 200 device pixels, beyond the 112 bucket, so a second raster is needed.
  drawAt(400);
  EXPECT_EQ(Texture::cachedRasterCount(), 2);
  // A horizontal squash (a sprite turning about y) keeps the raster chosen by the height.
  for (float w = 400; w > 20; w -= 20) render.DrawTexture({.texture = t, .dest = {100, 100, w, 200}});
  EXPECT_EQ(Texture::cachedRasterCount(), 2);
}

// Art that swings between a few sizes keeps a raster for each; a size left unused for a second of frames goes
// when the picture makes a new one, and is rasterised again if it comes back. Quick growth keeps only its last
// few sizes, while sizes drawn together all stay.
TEST(Texture, ARasterLongUnusedGoesWhenItsPictureTakesANewSize) {
  OffscreenDisplay display;
  SteppedScene s;
  RenderSystem& render = s.scene().System<RenderSystem>();
  const Texture t = Texture::Load(HalvesSvg());
  auto frameAt = [&](float width) {
    render.DrawFrame();
    render.DrawTexture({.texture = t, .dest = {100, 100, width, width / 2}});
  };
  for (int frame = 0; frame < 300; ++frame) frameAt(frame % 20 < 10 ? 200 : 400);
  EXPECT_EQ(Texture::cachedRasterCount(), 2) << "two sizes in turn, however long";
  for (int frame = 0; frame < 100; ++frame) frameAt(400);
  EXPECT_EQ(Texture::cachedRasterCount(), 2) << "nothing goes until a new size is made";
  frameAt(800);
  EXPECT_EQ(Texture::cachedRasterCount(), 2) << "the size unused for 100 frames went; the one in use stayed";
  frameAt(200);
  EXPECT_EQ(Texture::cachedRasterCount(), 3) << "made again when it comes back";

  // Quick growth keeps its last few sizes; sizes drawn in every frame all stay.
  for (float width = 200; width <= 1600; width += 100) frameAt(width);
  EXPECT_EQ(Texture::cachedRasterCount(), 4);
  const Texture other = Texture::Load(WriteFile(TestDir("texture") / "other.svg",
                                               "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                                               "<rect width='200' height='100' fill='#00ff00'/></svg>"));
  for (int frame = 0; frame < 5; ++frame) {
    render.DrawFrame();
    for (float width : {100.0f, 200.0f, 400.0f, 800.0f, 1600.0f, 2400.0f})
      render.DrawTexture({.texture = other, .dest = {100, 100, width, width / 2}});
  }
  EXPECT_EQ(Texture::cachedRasterCount(), 4 + 6);
}

// Explicit width and height win over the viewBox, whose last two numbers are the fallback. 72pt is
// one inch, hence 96. A tag that is not closed gives no size even though both attributes can be
// read.
TEST(Texture, AnSvgsSizeIsReadFromItsTag) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<Vector2> size;
  } cases[] = {
      {"pixels", "<svg width='240' height=\"200\" viewBox='0 0 10 10'>", Vector2{240, 200}},
      {"px units, fractions round up", "<svg width='10.2px' height='3px'>", Vector2{11, 3}},
      {"absolute units at 96 per inch", "<svg width='1in' height='72pt'>", Vector2{96, 96}},
      {"viewBox only", "<svg viewBox='0 0 1080 1920'></svg>", Vector2{1080, 1920}},
      {"viewBox with commas", "<svg viewBox='0,0,30,40'>", Vector2{30, 40}},
      {"percentages leave it to the viewBox", "<svg width='100%' height='50%' viewBox='0 0 64 32'>", Vector2{64, 32}},
      {"declaration, comment and doctype first",
       "<?xml version='1.0'?>\n<!-- <svg width='1' height='1'> -->\n<!DOCTYPE svg>\n<svg width='5' height='6'/>",
       Vector2{5, 6}},
      {"a namespace prefix", "<svg:svg width='7' height='8'>", Vector2{7, 8}},
      {"a huge size is read, not drawn", "<svg width='23200' height='23200'>", Vector2{23200, 23200}},
      {"no size at all", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='9' height='9'/></svg>", std::nullopt},
      {"another element first", "<html><svg width='5' height='5'>", std::nullopt},
      {"an unclosed tag", "<svg width='5' height='5", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Texture::SvgSize(c.text), c.size) << c.what;
}

// Art above the bound is refused before anything rasterises or decodes it: one warning naming the file and its
// size, and the checker in its place.
TEST(Texture, ArtAboveTheSideBoundGivesAWarningAndTheChecker) {
  const std::string hugeSvg = WriteFile(TestDir("texture") / "huge.svg",
                                        "<svg xmlns='http://www.w3.org/2000/svg' width='23200' height='23200'>"
                                        "<rect width='23200' height='23200' fill='#ff0000'/></svg>");
  // A PNG header declaring 30000 x 30000, with no image data after it.
  static const char kPngHeader[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0";
  // The header contains NUL bytes, so the length is passed explicitly; building from the pointer
  // alone would stop at the first one. The minus 1 drops the literal's own terminator.
  const std::string pngHeader(kPngHeader, sizeof kPngHeader - 1);
  const std::string hugePng = WriteFile(TestDir("texture") / "huge.png", pngHeader);
  for (const std::string& path : {hugeSvg, hugePng}) {
    // A new capture for each path keeps the count of 1 per file.
    LogCapture log;
    const Texture t = Texture::Load(path);
    EXPECT_FALSE(t.loaded()) << path;
    EXPECT_EQ(t.size(), (Vector2{64, 64})) << path;
    EXPECT_EQ(t.ReadPixels().width, 64) << path;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
    EXPECT_TRUE(log.Contains(path)) << log.text();
    EXPECT_TRUE(log.Contains(std::to_string(Texture::kMaxArtSide))) << log.text();
  }
  Texture::ClearCache();
}

TEST(Texture, AnArtPathLeavingTheAssetFolderIsNotOpened) {
  LogCapture log;
  const Texture t = Texture::Load("../../../../etc/passwd");
  EXPECT_FALSE(t.loaded());
  EXPECT_EQ(t.size(), (Vector2{64, 64}));
  // A missing file also gives an unloaded texture, so only the message shows that the path itself
  // was refused.
  EXPECT_TRUE(log.Contains("inside the asset folder")) << log.text();
  Texture::ClearCache();
}

}  // namespace
}  // namespace jb::test
