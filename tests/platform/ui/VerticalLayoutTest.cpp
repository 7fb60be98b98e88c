// A vertical stack keeps its children one under the other as they come and go.

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayout.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// Makes an item whose height is what the stack depends on. Items are stacked in the order they are
// created, each one's top lying below the heights and gaps of the active items before it.
GameObject& Child(Scene& s, GameObject& parent, float height) {
  GameObject& obj = s.Create({.name = "Item", .parent = &parent});
  obj.AddComponent<RectTransform>().sizeDelta = {200, height};
  return obj;
}

TEST(VerticalLayout, StacksActiveChildrenFromTheTop) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& canvas = s.Create({.name = "CanvasUI"});
  canvas.AddComponent<Canvas>();
  GameObject& list = s.Create({.name = "List", .parent = &canvas});
  list.AddComponent<RectTransform>();
  VerticalLayout& layout = list.AddComponent<VerticalLayout>();
  layout.spacing = 10;
  GameObject& a = Child(s, list, 100);
  GameObject& b = Child(s, list, 50);
  GameObject& c = Child(s, list, 80);
  // Positions are read only after a frame has run, here and after each change below.
  world.Step();
  EXPECT_EQ(RectTransform::Of(a)->anchoredPosition, (Vector2{0, 0}));
  EXPECT_EQ(RectTransform::Of(b)->anchoredPosition, (Vector2{0, -110}));
  // Two heights and two gaps: 100 + 10 + 50 + 10 = 170, negative because y grows upwards.
  EXPECT_EQ(RectTransform::Of(c)->anchoredPosition, (Vector2{0, -170}));
  // A hidden or destroyed child leaves no gap.
  b.SetActive(false);
  world.Step();
  EXPECT_EQ(RectTransform::Of(c)->anchoredPosition, (Vector2{0, -110}));
  s.Destroy(a);
  world.Step();
  // The second item is still hidden, so the third is now the first in the stack.
  EXPECT_EQ(RectTransform::Of(c)->anchoredPosition, (Vector2{0, 0}));
}

}  // namespace
}  // namespace jb
