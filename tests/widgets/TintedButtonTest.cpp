// The tinted button's tints on game time, its disabled colours, and a press cut short by switching it off
// or hiding it.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "widgets/TintedButton.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

// Follows the colours of a TintedButton's own image and a child image through presses, switching
// off and hiding. A press takes 0.01 off red, green and blue in each of twenty steps, the first
// inside the Down call and the others one a frame; a release adds the same amount back, and the
// two can overlap. A change of isDisabled shows on the next frame and replaces the colour while
// changeColors is on. The tests therefore step enough frames for the tints to end before comparing
// final colours.
constexpr Color kOwn{0.8f, 0.7f, 0.6f, 1};
// kEnabled differs from kOwn, so a colour set by the switch can be told from one brought back by a
// tint.
constexpr Color kDisabled{0.3f, 0.3f, 0.3f, 0.5f}, kEnabled{0.9f, 0.95f, 1, 1};

class TintedButtonTest : public ::testing::Test {
 protected:
  WidgetRig rig;
  GameObject& obj = rig.Rect("Button", {300, 300}, {200, 100});
  Image& own = MakeImage(obj);
  Image& child = MakeImage(rig.Rect("Icon", {}, {50, 50}, &obj));
  TintedButton& button = MakeButton();
  int clicks = 0;

  Image& MakeImage(GameObject& o) {
    Image& image = o.AddComponent<Image>();
    image.color = kOwn;
    return image;
  }
  TintedButton& MakeButton() {
    TintedButton& b = obj.AddComponent<TintedButton>();
    b.disabledColor = kDisabled;
    b.enabledColor = kEnabled;
    b.onClick().AddListener([this] { ++clicks; });
    return b;
  }
  void ExpectBoth(Color c, const char* when) {
    for (const Image* image : {&own, &child}) {
      // Repeated additions of 0.01 gather float rounding, hence a tolerance in place of equality.
      EXPECT_NEAR(image->color.r, c.r, 1e-4f) << when << ", " << image->gameObject().name;
      EXPECT_NEAR(image->color.g, c.g, 1e-4f) << when << ", " << image->gameObject().name;
      EXPECT_NEAR(image->color.b, c.b, 1e-4f) << when << ", " << image->gameObject().name;
      EXPECT_NEAR(image->color.a, c.a, 1e-4f) << when << ", " << image->gameObject().name;
    }
  }
  static Color Shift(Color c, float by) { return {c.r + by, c.g + by, c.b + by, c.a}; }
};

TEST_F(TintedButtonTest, TintsStepOnGameTimeAndWaitWhileTheGameIsPaused) {
  Time::SetTimeScale(0);  // an open popup
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  ExpectBoth(Shift(kOwn, -0.01f), "the first step comes at once");
  rig.Step(30);
  ExpectBoth(Shift(kOwn, -0.01f), "paused: no further step");

  Time::SetTimeScale(1);
  rig.Step();
  ExpectBoth(Shift(kOwn, -0.02f), "one step a frame once time runs");
  rig.Step(30);
  ExpectBoth(Shift(kOwn, -0.2f), "twenty steps in all");

  Send(button, Ptr::Up);
  EXPECT_EQ(clicks, 1);
  rig.Step(30);
  ExpectBoth(kOwn, "the release brightens back to where the press started");
}

TEST_F(TintedButtonTest, ReleasedBeforeTheDarkeningEndsStillComesBackExactly) {
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  // Six steps have run, 0.06 in all; the fourteen still to come and the twenty brightening steps
  // add up to +0.06.
  rig.Step(5);
  Send(button, Ptr::Up);  // the brightening runs beside the darkening's last steps
  rig.Step(40);
  ExpectBoth(kOwn, "after both tints");
}

TEST_F(TintedButtonTest, DisabledColoursFollowTheSwitchAndThePointerIsIgnored) {
  for (bool changeColors : {true, false}) {
    SCOPED_TRACE(changeColors ? "changeColors" : "colours kept");
    // The first pass leaves kEnabled on both images, and with changeColors off nothing would
    // replace it.
    own.color = child.color = kOwn;
    button.changeColors = changeColors;
    clicks = 0;

    button.isDisabled = true;
    ExpectBoth(kOwn, "before the next frame");
    rig.Step();
    ExpectBoth(changeColors ? kDisabled : kOwn, "disabled");
    for (Ptr p : {Ptr::Enter, Ptr::Down, Ptr::Up, Ptr::Exit}) Send(button, p);
    rig.Step(30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rig.TakeHeard(), Heard::Nothing);
    ExpectBoth(changeColors ? kDisabled : kOwn, "a tap on a disabled button tints nothing");

    button.isDisabled = false;
    rig.Step();
    ExpectBoth(changeColors ? kEnabled : kOwn, "enabled again");
  }
}

TEST_F(TintedButtonTest, SwitchedOffInTheMiddleOfATintShowsExactlyTheDisabledColour) {
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  // Four of the twenty steps are done; if the other sixteen ran on, red would end at 0.3 - 0.16 =
  // 0.14.
  rig.Step(3);
  button.isDisabled = true;
  rig.Step(40);
  ExpectBoth(kDisabled, "the darkening's last steps are not taken off the disabled colour");
}

TEST_F(TintedButtonTest, APressCutShortBySwitchingOffDoesNotComeBackOnTheNextHover) {
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  // TakeHeard also stops the source, so the later check for Nothing cannot pick up this click.
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  button.isDisabled = true;
  rig.Step();
  Send(button, Ptr::Up);    // ignored: disabled
  Send(button, Ptr::Exit);  // ignored too
  button.isDisabled = false;
  rig.Step(40);
  ExpectBoth(kEnabled, "re-enabled");

  // An Enter while a press is still remembered would press again, with sound and tint, so the
  // cut-short press must be forgotten by now.
  Send(button, Ptr::Enter);  // the mouse passes over the button, no button held
  rig.Step(40);
  EXPECT_EQ(rig.TakeHeard(), Heard::Nothing);
  ExpectBoth(kEnabled, "a hover is not a press");

  Send(button, Ptr::Down);
  Send(button, Ptr::Up);
  rig.Step(40);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  EXPECT_EQ(clicks, 1);
  ExpectBoth(kEnabled, "the next tap darkens and brightens once");
}

TEST_F(TintedButtonTest, HiddenByItsOwnClickItComesBackAtItsOwnColour) {
  button.onClick().AddListener([this] { obj.SetActive(false); });  // a popup closing on its button
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  rig.Step(30);
  Send(button, Ptr::Up);
  EXPECT_EQ(clicks, 1);
  rig.Step(5);
  obj.SetActive(true);
  // The button was hidden after the full 0.2 darkening. No frame runs between showing it and this
  // check, so the colour cannot depend on a later tint step.
  ExpectBoth(kOwn, "shown again");
  rig.Step(30);
  ExpectBoth(kOwn, "and it stays so");
}

TEST_F(TintedButtonTest, TheBackSoundSwitchPicksTheBackClick) {
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  Send(button, Ptr::Up);
  button.backSound = true;
  // The pointer never left, so no second Enter is needed; the switch set after the first press
  // decides this one's sound.
  Send(button, Ptr::Down);
  EXPECT_EQ(rig.TakeHeard(), Heard::BackClick);
}

}  // namespace
}  // namespace jb::test
