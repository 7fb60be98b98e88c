// Image geometry: what part of its rectangle an image covers.

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace jb {
namespace {

using Method = Image::FillMethod;

// Sums the list three vertices at a time, each triangle being half the cross product of two of its
// edges. The absolute value makes the winding irrelevant, so both turning directions measure
// alike. Overlapping triangles count twice, and an empty list gives 0.
float Area(const std::vector<Vertex>& triangles) {
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    area += std::fabs(Vector2::Cross(triangles[i + 1].position - triangles[i].position,
                                     triangles[i + 2].position - triangles[i].position)) / 2;
  return area;
}

TEST(ImageFillTest, EveryFillCoversItsAmountOfTheRectangle) {
  // A rectangle that is neither square nor at the origin: the fan must follow its shape.
  const Rect r{-100, 20, 300, 120};
  const float rectArea = r.width * r.height;
  for (Method method : {Method::Horizontal, Method::Vertical, Method::Radial360})
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (float amount : {0.0f, 0.05f, 0.125f, 0.2f, 0.25f, 0.5f, 0.61f, 0.875f, 0.99f, 1.0f}) {
          const auto triangles = Image::FillTriangles(r, method, origin, clockwise, amount);
          // The tolerance is a fraction of the rectangle: 1e-4 of 300 x 120 = 36000 is 3.6 square
          // units.
          EXPECT_NEAR(Area(triangles) / rectArea, amount, 1e-4f)
              << "method " << static_cast<int>(method) << " origin " << origin << " clockwise " << clockwise
              << " amount " << amount;
          // The area alone would miss a piece of the right size in the wrong place, so every
          // vertex is checked too.
          for (const Vertex& v : triangles) EXPECT_TRUE(r.Contains(v.position)) << "stays inside the rectangle";
        }
  EXPECT_NEAR(Area(Image::FillTriangles(r, Method::Radial360, 0, true, 1.5f)), rectArea, 1e-2f) << "clamped";
  // NaN compares false with both ends of a range, so ordinary clamping can let it through; the
  // expected answer is no triangles at all.
  EXPECT_TRUE(Image::FillTriangles(r, Method::Radial360, 0, true, NAN).empty());
}

TEST(ImageFillTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
  // In a square, a quarter turn from the middle of one side ends at the middle of the next, so a
  // fill of 0.25 is exactly one quadrant. Y grows upwards: the bottom quadrants have y 0.
  const Rect r{0, 0, 200, 200};  // centre (100, 100)
  struct Case {
    int origin;
    bool clockwise;
    Rect quarter;  // the quarter of the square a fill of 0.25 must lie in
  };
  const Case cases[] = {
      {0, true, {0, 0, 100, 100}},       // from the bottom, clockwise: towards the left
      {0, false, {100, 0, 100, 100}},    // counter-clockwise: towards the right
      {1, true, {100, 0, 100, 100}},     // from the right, clockwise: downwards
      {2, true, {100, 100, 100, 100}},   // from the top, clockwise: towards the right
      {3, true, {0, 100, 100, 100}},     // from the left, clockwise: upwards
  };
  // Only the position is checked here; the amount covered is the previous test's concern.
  for (const Case& c : cases)
    for (const Vertex& v : Image::FillTriangles(r, Method::Radial360, c.origin, c.clockwise, 0.25f))
      EXPECT_TRUE(c.quarter.Contains(v.position))
          << "origin " << c.origin << " clockwise " << c.clockwise << " at " << v.position.x << "," << v.position.y;
}

TEST(ImageFillTest, StraightFillsGrowFromTheirOrigin) {
  const Rect r{0, 0, 100, 50};
  // The extremes start inverted so that the first vertex replaces them all. An empty list would
  // leave a width of -2e9, which matches no expectation.
  auto bounds = [](const std::vector<Vertex>& t) {
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Vertex& v : t) {
      lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
      bottom = std::min(bottom, v.position.y), top = std::max(top, v.position.y);
    }
    return Rect{lo, bottom, hi - lo, top - bottom};
  };
  auto expectBounds = [&](Method method, int origin, float amount, Rect expected) {
    const Rect b = bounds(Image::FillTriangles(r, method, origin, true, amount));
    EXPECT_NEAR(b.x, expected.x, 1e-4f);
    EXPECT_NEAR(b.y, expected.y, 1e-4f);
    EXPECT_NEAR(b.width, expected.width, 1e-4f);
    EXPECT_NEAR(b.height, expected.height, 1e-4f);
  };
  expectBounds(Method::Horizontal, 0, 0.3f, {0, 0, 30, 50});
  // Origin 1 grows from the far side: 0.3 of 100 is 30, so the fill starts at 100 - 30 = 70.
  expectBounds(Method::Horizontal, 1, 0.3f, {70, 0, 30, 50});
  expectBounds(Method::Vertical, 0, 0.5f, {0, 0, 100, 25});
  expectBounds(Method::Vertical, 1, 0.5f, {0, 25, 100, 25});
}

class ImageTest : public test::UiFixture {};

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectangleByItsPivot) {
  Image& image = MakeImage(canvasObject, "Fruit", {540, 960}, {400, 200});
  // The texture is 2 x 1 but the region below is square, so the result shows which of them sets
  // the aspect: by the texture's shape the image would fill all of 400 x 200.
  image.sprite.texture = Texture::FromPixels(PixelImage{.width = 2, .height = 1, .pixels = {0xffffffff, 0xffffffff}});
  image.sprite.region = {0, 0, 100, 100};  // a square part of it
  image.preserveAspect = true;
  // The square grows to the smaller side, 200, which leaves 200 spare across. The pivot of 0.5
  // puts half of that on the left: -200 + 100 = -100.
  EXPECT_EQ(image.drawingRect(), (Rect{-100, -100, 200, 200}));
  RectTransform::Of(image.gameObject())->pivot = {0, 0.5f};
  EXPECT_EQ(image.drawingRect(), (Rect{0, -100, 200, 200})) << "kept at the pivot's side";
  image.preserveAspect = false;
  EXPECT_EQ(image.drawingRect().width, 400);
}

}  // namespace
}  // namespace jb
