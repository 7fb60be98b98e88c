// The shop's offer button: its texts and images take the colours of its enabled state on the next frame,
// and a disabled offer cannot be chosen.

#include <gtest/gtest.h>

#include "popups/ShopButton.h"
#include "scene/SceneKit.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

// Builds an offer button, adds an icon and a nested price label, and checks the colours they take
// as isEnabled changes. The button colours the texts and images it gathered when it last became
// active, so SetUp hides and shows it after adding children, then runs a frame to apply the
// colours. Pointer notifications are sent by hand, and the click count and the interface sound
// show whether they had an effect.
constexpr Color kTextOn{0, 0, 1, 1}, kTextOff{0.5f, 0.5f, 0.5f, 1};
// All four colours differ, so a text painted with an image's colour, or the reverse, fails the
// test.
constexpr Color kImageOn{1, 1, 0, 1}, kImageOff{0.2f, 0.2f, 0.2f, 1};

class ShopButtonTest : public ::testing::Test {
 protected:
  WidgetRig rig;
  // Declared before button, whose builder fills it in; declared after, its own nullptr initialiser
  // would wipe the pointer.
  TextLabel* caption = nullptr;
  ShopButton& button = UiShopButton(rig.scene, {.name = "Offer", .parent = &rig.canvas, .size = {400, 200}}, "",
                                    "50", &caption);
  GameObject& obj = button.gameObject();
  Image& background = *obj.GetComponent<Image>();
  Image& icon = rig.Rect("Icon", {}, {80, 80}, &obj).AddComponent<Image>();
  TextLabel& price = rig.Rect("Price", {}, {200, 60}, &rig.Rect("Row", {}, {300, 80}, &obj)).AddComponent<TextLabel>();
  int clicks = 0;

  void SetUp() override {
    button.enabledTextColor = kTextOn;
    button.disabledTextColor = kTextOff;
    button.enabledImageColor = kImageOn;
    button.disabledImageColor = kImageOff;
    button.onClick().AddListener([this] { ++clicks; });
    obj.SetActive(false);  // collected again when shown, with the children added above
    obj.SetActive(true);
    rig.Step();
  }
  void ExpectColours(Color text, Color image) {
    EXPECT_EQ(caption->color, text);
    EXPECT_EQ(price.color, text) << "a grandchild's text";
    EXPECT_EQ(background.color, image) << "its own background";
    EXPECT_EQ(icon.color, image);
  }
};

TEST_F(ShopButtonTest, TextsAndImagesFollowTheEnabledStateOnTheNextFrame) {
  ExpectColours(kTextOn, kImageOn);
  button.isEnabled = false;
  ExpectColours(kTextOn, kImageOn);
  rig.Step();
  ExpectColours(kTextOff, kImageOff);
  button.isEnabled = true;
  rig.Step();
  ExpectColours(kTextOn, kImageOn);
}

TEST_F(ShopButtonTest, WhatItColoursIsCollectedEachTimeItIsEnabled) {
  Image& late = rig.Rect("Badge", {}, {40, 40}, &obj).AddComponent<Image>();
  late.color = Color::white();
  button.isEnabled = false;
  rig.Step();
  EXPECT_EQ(late.color, Color::white()) << "added after the button was shown";
  obj.SetActive(false);
  obj.SetActive(true);
  rig.Step();
  // isEnabled is still false, so the newly collected badge takes the disabled colour.
  EXPECT_EQ(late.color, kImageOff);
}

TEST_F(ShopButtonTest, ADisabledOfferIgnoresATapAndAnEnabledOneClicks) {
  button.isEnabled = false;
  for (Ptr p : {Ptr::Enter, Ptr::Down, Ptr::Up, Ptr::Exit}) Send(button, p);
  // Half a second in all, so a one-second click clip would still be playing when TakeHeard looks.
  rig.Step(30);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rig.TakeHeard(), Heard::Nothing);

  button.isEnabled = true;
  for (Ptr p : {Ptr::Enter, Ptr::Down, Ptr::Up, Ptr::Exit}) Send(button, p);
  rig.Step(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
}

TEST(ShopButton, ADestroyedChildIsSkipped) {
  WidgetRig rig;
  ShopButton& button = UiShopButton(rig.scene, {.name = "Offer", .parent = &rig.canvas}, "", "10");
  rig.Step();
  rig.scene.Destroy(*button.gameObject().FindChild("Caption"));
  rig.Step(2);
  button.isEnabled = false;
  rig.Step();
  // The background still changes colour, so the destroyed caption does not stop the update.
  EXPECT_EQ(button.GetComponent<Image>()->color, button.disabledImageColor);
}

}  // namespace
}  // namespace jb::test
