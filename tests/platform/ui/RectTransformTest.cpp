// RectTransform: rectangles laid out from the parent's by anchors, pivot, offset and size.

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace jb {
namespace {

class RectTransformTest : public test::UiFixture {};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 size;        // expected rect size
  Vector2 bottomLeft;  // expected bottom-left corner in parent pixels (parent: 400 x 200 at the screen origin)
};

TEST_F(RectTransformTest, RectFromAnchorsPivotAndOffsetInsideAParent) {
  // The parent covers (0, 0) - (400, 200) of the screen, so parent pixels are canvas pixels.
  GameObject& parent = MakeRect(canvasObject, "Parent", {200, 100}, {400, 200});
  const LayoutCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {150, 75}},
      {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {100, 50}, {160, 55}},
      {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 40}, {30, 40}, {5, 5}},
      {"top-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 40}, {30, 40}, {365, 155}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {0, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {380, 190}, {10, 5}},
      {"stretch with a pivot off centre", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-20, -10}, {380, 190}, {0, 10}},
      {"horizontal stretch, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {400, 30}, {0, 170}},
      {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 200}, {0, 0}},
  };
  for (const LayoutCase& c : cases) {
    GameObject& o = scene.Create({.name = c.name, .parent = &parent});
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    const Rect r = rt.rect();
    ExpectNear({r.width, r.height}, c.size, c.name);
    ExpectNear({r.x, r.y}, {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}, c.name);  // the pivot is the origin
    const auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], c.bottomLeft, c.name);
    ExpectNear(corners[2], c.bottomLeft + c.size, c.name);
  }
}

TEST_F(RectTransformTest, TheCanvasIsTheWholeReferenceScreen) {
  const auto corners = RectTransform::Of(canvasObject)->GetWorldCorners();
  ExpectNear(corners[0], {0, 0}, "bottom left");
  ExpectNear(corners[2], {1080, 1920}, "top right");
  // A full stretch child of the canvas covers the screen too, whatever the canvas's own fields say.
  GameObject& full = scene.Create({.name = "Full", .parent = &canvasObject});
  RectTransform& rt = full.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  ExpectNear(rt.GetWorldCorners()[2], {1080, 1920}, "stretched child");
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  GameObject& parent = MakeRect(canvasObject, "Parent", {200, 100}, {400, 200});
  GameObject& o = scene.Create({.name = "Bar", .parent = &parent});
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0.5f, 1};
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
  EXPECT_EQ(rt.anchorMax, (Vector2{0.5f, 1}));
  EXPECT_FLOAT_EQ(rt.rect().width, 150);
  EXPECT_FLOAT_EQ(rt.rect().height, 120);
  EXPECT_FLOAT_EQ(rt.sizeDelta.x, -50);
}

TEST_F(RectTransformTest, ScaleRotationAndOffsetOfTheTransformTurnAboutThePivot) {
  GameObject& o = MakeRect(canvasObject, "Card", {540, 960}, {200, 100});
  RectTransform& rt = *RectTransform::Of(o);
  o.transform.localScale = {2, 2, 1};
  o.transform.localEulerAngles = {0, 0, 90};
  const auto corners = rt.GetWorldCorners();
  // 400 x 200 after scaling, turned a quarter counter-clockwise about the centre: the bottom-left corner
  // (-200, -100 from the centre) lands at (+100, -200).
  ExpectNear(corners[0], {640, 760}, "bottom left after turning");
  ExpectNear(corners[2], {440, 1160}, "top right after turning");
  EXPECT_TRUE(rt.ContainsCanvasPoint({540, 1150}));
  EXPECT_FALSE(rt.ContainsCanvasPoint({700, 960})) << "inside the unturned rectangle only";
  // The transform's position is an extra offset on top of the layout.
  o.transform.localPosition = {10, 0, 0};
  ExpectNear(rt.GetWorldCorners()[0], {650, 760}, "nudged");
  // A child inherits all of it.
  GameObject& child = MakeRect(o, "Child", {50, 0}, {10, 10});
  ExpectNear(RectTransform::Of(child)->LocalToCanvas({0, 0}), {550, 1060}, "child centre");
  // Scaled to nothing, a rectangle covers nothing (and does not divide by zero).
  o.transform.localScale = {0, 1, 1};
  EXPECT_FALSE(rt.ContainsCanvasPoint({550, 960}));
}

TEST_F(RectTransformTest, SiblingOrderIsTheObjectsSiblingIndex) {
  GameObject& first = MakeRect(canvasObject, "First", {0, 0}, {1, 1});
  GameObject& second = MakeRect(canvasObject, "Second", {0, 0}, {1, 1});
  RectTransform::Of(first)->SetAsLastSibling();
  EXPECT_EQ(RectTransform::Of(first)->GetSiblingIndex(), 1);
  EXPECT_EQ(second.GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace jb
