// Sliced images: a panel's border keeps its size in art pixels at any size of the panel, only the edges and the
// centre stretch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "UiFixture.h"

namespace jb {
namespace {

using Slice = Image::Slice;
using Border = Image::Border;

TEST(SlicedImageTest, NinePiecesKeepTheBorderAndStretchTheMiddle) {
  // A 100 x 80 region at (50, 10) of its texture, borders 10 left, 20 bottom, 30 right, 15 top, drawn at twice
  // the art's size into a 400 x 300 rectangle whose bottom left is (-200, -150).
  const auto slices = Image::Slices({-200, -150, 400, 300}, {50, 10, 100, 80}, {10, 20, 30, 15}, 2);
  ASSERT_EQ(slices.size(), 9u);
  struct Expected {
    const char* piece;
    Rect rect, source;
  };
  const Expected table[] = {
      {"top left", {-200, 120, 20, 30}, {50, 10, 10, 15}},
      {"top right", {140, 120, 60, 30}, {120, 10, 30, 15}},
      {"bottom left", {-200, -150, 20, 40}, {50, 70, 10, 20}},
      {"bottom right", {140, -150, 60, 40}, {120, 70, 30, 20}},
      {"top edge", {-180, 120, 320, 30}, {60, 10, 60, 15}},
      {"bottom edge", {-180, -150, 320, 40}, {60, 70, 60, 20}},
      {"left edge", {-200, -110, 20, 230}, {50, 25, 10, 45}},
      {"right edge", {140, -110, 60, 230}, {120, 25, 30, 45}},
      {"centre", {-180, -110, 320, 230}, {60, 25, 60, 45}},
  };
  for (size_t i = 0; i < slices.size(); ++i) {
    EXPECT_EQ(slices[i].rect, table[i].rect) << table[i].piece;
    EXPECT_EQ(slices[i].source, table[i].source) << table[i].piece;
  }
  float area = 0;
  for (const Slice& s : slices) area += s.rect.width * s.rect.height;
  EXPECT_FLOAT_EQ(area, 400 * 300) << "the pieces tile the rectangle";
}

TEST(SlicedImageTest, BordersThatDoNotFitShrinkInProportion) {
  struct Case {
    const char* what;
    Rect rect, source;
    Border border;
    float scale;
    size_t pieces;
    Rect firstRect, firstSource;
  };
  const Case cases[] = {
      // 20 + 60 on screen in a rectangle 40 wide: both shrink by half, the centre column goes.
      {"rectangle narrower than the borders", {0, 0, 40, 100}, {0, 0, 100, 100}, {10, 10, 30, 10}, 2, 6,
       {0, 80, 10, 20}, {0, 0, 10, 10}},
      // 80 + 80 art pixels in a region 100 wide: cut to 50 each.
      {"borders wider than the region", {0, 0, 400, 400}, {0, 0, 100, 100}, {80, 0, 80, 0}, 1, 3,
       {0, 0, 50, 400}, {0, 0, 50, 100}},
      // Nothing to keep: the whole picture stretched, as a simple image.
      {"negative and non-finite borders", {0, 0, 300, 200}, {0, 0, 100, 100}, {-5, NAN, INFINITY, 0}, 1, 1,
       {0, 0, 300, 200}, {0, 0, 100, 100}},
      {"a scale of zero draws the border at no size", {0, 0, 300, 200}, {0, 0, 100, 100}, {10, 10, 10, 10}, 0, 1,
       {0, 0, 300, 200}, {10, 10, 80, 80}},
      {"an empty rectangle has no pieces", {0, 0, 0, 0}, {0, 0, 100, 100}, {10, 10, 10, 10}, 1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    const auto slices = Image::Slices(c.rect, c.source, c.border, c.scale);
    ASSERT_EQ(slices.size(), c.pieces) << c.what;
    if (slices.empty()) continue;
    EXPECT_EQ(slices[0].rect, c.firstRect) << c.what;
    EXPECT_EQ(slices[0].source, c.firstSource) << c.what;
    float area = 0;
    for (const Slice& s : slices) {
      area += s.rect.width * s.rect.height;
      EXPECT_GE(s.source.x, c.source.x) << c.what;
      EXPECT_LE(s.source.x + s.source.width, c.source.x + c.source.width) << c.what;
    }
    EXPECT_FLOAT_EQ(area, c.rect.width * c.rect.height) << c.what << ": the pieces still tile the rectangle";
  }
}

// Drawn offscreen at 540 x 960 (half the logical screen): a 3 x 3 texture whose every pixel is one piece.
class SlicedImageDrawTest : public test::UiFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Display::OpenOffscreen(540, 960, error)) << error;
  }
  void TearDown() override {
    Texture::ClearCache();
    Display::Close();
  }
  // The red level (0..255) drawn at a point of the logical screen (bottom-left origin).
  static int RedAt(const PixelImage& frame, Vector2 logical) {
    const Color c = frame.GetPixel(static_cast<int>(logical.x / 2), static_cast<int>((1920 - logical.y) / 2));
    return static_cast<int>(std::lround(c.r * 255));
  }
};

TEST_F(SlicedImageDrawTest, CornersKeepTheirSizeWhateverTheImagesSize) {
  // Row by row from the top: each piece's colour, distinct in red (0xRRGGBBAA).
  PixelImage pixels{.width = 3, .height = 3, .pixels = {}};
  for (uint32_t i = 0; i < 9; ++i) pixels.pixels.push_back(((20 + 25 * i) << 24) | 0xffu);
  const Texture texture = Texture::FromPixels(pixels, "nine pieces");
  auto piece = [](int column, int row) { return 20 + 25 * (row * 3 + column); };

  for (Vector2 size : {Vector2{400, 200}, Vector2{240, 600}}) {
    Image& image = MakeImage(canvasObject, "Panel", {540, 960}, size);
    image.sprite.texture = texture;
    image.type = Image::Type::Sliced;
    image.border = {1, 1, 1, 1};
    image.borderScale = 40;  // 40 canvas pixels a corner
    RenderSystem& renderer = scene.System<RenderSystem>();
    ASSERT_TRUE(renderer.DrawFrame());
    const PixelImage frame = renderer.ReadFrame();
    const float left = 540 - size.x / 2, right = 540 + size.x / 2, bottom = 960 - size.y / 2, top = 960 + size.y / 2;
    EXPECT_NEAR(RedAt(frame, {left + 20, top - 20}), piece(0, 0), 2) << size.x << " wide: top left corner";
    EXPECT_NEAR(RedAt(frame, {right - 20, bottom + 20}), piece(2, 2), 2) << size.x << " wide: bottom right corner";
    EXPECT_NEAR(RedAt(frame, {540, top - 20}), piece(1, 0), 2) << size.x << " wide: the top edge, 40 high";
    EXPECT_NEAR(RedAt(frame, {540, top - 60}), piece(1, 1), 2) << size.x << " wide: the centre starts below it";
    EXPECT_NEAR(RedAt(frame, {left + 60, bottom + 20}), piece(1, 2), 2) << size.x << " wide: the bottom edge";
    EXPECT_NEAR(RedAt(frame, {right - 20, 960}), piece(2, 1), 2) << size.x << " wide: the right edge";
    scene.Destroy(image.gameObject());
    stepped.Step();
  }
}

}  // namespace
}  // namespace jb
