// The interface's values as the animation module reaches them.

#include <gtest/gtest.h>

#include "platform/animation/AnimationTargets.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"
#include "UiFixture.h"

namespace jb {
namespace {

// Writes values through AnimationTargets by object and property, then looks at the components to
// see which one received them. Apply and Read find the component themselves and report by their
// result whether there was one. Where an object has both an image and a group, alpha goes to the
// group.
class UiAnimationBindingsTest : public test::UiFixture {};

TEST_F(UiAnimationBindingsTest, AlphaColourAndAnchoredPositionReachTheInterface) {
  // The canvas made its system, which registered the bindings.
  Image& icon = MakeImage(canvasObject, "Icon", {100, 100}, {10, 10});
  GameObject& popup = MakeRect(canvasObject, "Popup", {540, 960}, {500, 500});
  popup.AddComponent<Image>();
  CanvasGroup& group = popup.AddComponent<CanvasGroup>();
  TextLabel& label = MakeRect(canvasObject, "Title", {0, 0}, {10, 10}).AddComponent<TextLabel>();

  ASSERT_TRUE(AnimationTargets::Apply(icon.gameObject(), Property::Alpha, 0.25f));
  EXPECT_FLOAT_EQ(icon.color.a, 0.25f);
  ASSERT_TRUE(AnimationTargets::Apply(popup, Property::Alpha, 0.5f));
  EXPECT_FLOAT_EQ(group.alpha, 0.5f) << "on a popup's root the group fades, taking every child with it";
  // The popup's own image keeps its alpha; fading it as well would apply the fade twice.
  EXPECT_FLOAT_EQ(popup.GetComponent<Image>()->color.a, 1);

  ASSERT_TRUE(AnimationTargets::Apply(label.gameObject(), Property::Color, Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(label.color, (Color{1, 0.5f, 0, 1}));
  // One value serves both reads, so each accessor must match the property read last.
  AnimationValue read;
  ASSERT_TRUE(AnimationTargets::Read(label.gameObject(), Property::Color, read));
  EXPECT_EQ(read.color(), (Color{1, 0.5f, 0, 1}));

  ASSERT_TRUE(AnimationTargets::Apply(popup, Property::AnchoredPosition, Vector2{10, -20}));
  // The position is replaced, not added to the (540, 960) the popup was made with.
  EXPECT_EQ(RectTransform::Of(popup)->anchoredPosition, (Vector2{10, -20}));
  ASSERT_TRUE(AnimationTargets::Read(icon.gameObject(), Property::AnchoredPosition, read));
  EXPECT_EQ(read.vector2(), (Vector2{100, 100}));

  // It has no parent and no interface components, so Apply returns false.
  GameObject& bare = scene.Create({.name = "Bare"});
  EXPECT_FALSE(AnimationTargets::Apply(bare, Property::Alpha, 0.5f)) << "nothing of the interface to act on";
}

}  // namespace
}  // namespace jb
