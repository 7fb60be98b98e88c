// Slider and Toggle driven by the pointer, as a player uses them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "UiFixture.h"

namespace jb {
namespace {

// A horizontal slider 1000 px wide across x 40..1040 at y 960, with a fill and a 40 px handle.
class SliderTest : public test::UiFixture {
 protected:
  // Initialised before changes is constructed, so the listener must not fire while MakeSlider
  // runs; adding it is the last step there.
  Slider& slider = MakeSlider();
  std::vector<float> changes;
  // The bar is centred at 540 and 1000 wide, so over the range 0..1 a value v lies at x = 40 +
  // 1000 v.
  static constexpr float kLeft = 40, kY = 960;

  Slider& MakeSlider() {
    Image& background = MakeImage(canvasObject, "Volume", {540, kY}, {1000, 40});
    Slider& s = background.gameObject().AddComponent<Slider>();
    // The empty centre and size are placeholders, overwritten by Stretch.
    RectTransform& fillArea = Stretch(MakeRect(background.gameObject(), "Fill Area", {}, {}));
    s.fillRect = &Stretch(MakeImage(fillArea.gameObject(), "Fill", {}, {}).gameObject());
    RectTransform& handleArea = Stretch(MakeRect(background.gameObject(), "Handle Slide Area", {}, {}));
    RectTransform& handle = Stretch(MakeImage(handleArea.gameObject(), "Handle", {}, {}).gameObject());
    // Must follow Stretch, which zeroes the size.
    handle.sizeDelta = {40, 20};
    s.handleRect = &handle;
    s.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    return s;
  }
  // Makes the object cover its parent exactly: anchors at opposite corners, no offset, no extra
  // size. The object must already have a RectTransform, as the result of Of is dereferenced
  // unchecked.
  static RectTransform& Stretch(GameObject& o) {
    RectTransform& rt = *RectTransform::Of(o);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {};
    rt.sizeDelta = {};
    return rt;
  }
  // Each call runs one frame with the pointer at the bar's height, so consecutive calls with the
  // button down form one continuous drag.
  void Drag(float x, bool down = true) { Pointer({x, kY}, down); }
  // Corner 2 is the top right one.
  float FillRightEdge() const { return slider.fillRect->GetWorldCorners()[2].x; }
};

TEST_F(SliderTest, PressingAndDraggingAlongTheFillAreaSetsTheValue) {
  Drag(kLeft + 250);
  EXPECT_FLOAT_EQ(slider.value(), 0.25f) << "a press jumps to where it lands";
  EXPECT_NEAR(FillRightEdge(), kLeft + 250, 1e-3f) << "the fill reaches the value";
  Drag(kLeft + 750);
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  Drag(2000);
  EXPECT_FLOAT_EQ(slider.value(), 1) << "dragging past the end clamps";
  Drag(-500);
  EXPECT_FLOAT_EQ(slider.value(), 0);
  // The value is already 0 and the release is still past the left end, so this frame has nothing
  // to report.
  Drag(-400, false);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1, 0})) << "one event per change, none for the release";
  Drag(kLeft + 500, false);
  EXPECT_FLOAT_EQ(slider.value(), 0) << "moving without pressing does nothing";
}

TEST_F(SliderTest, WholeNumbersAndClamping) {
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // Ten units over 1000 px make 100 px a unit: 330 px is 3.3, rounded to 3, and 360 px is 3.6,
  // rounded to 4.
  Drag(kLeft + 330);
  EXPECT_EQ(slider.value(), 3);
  Drag(kLeft + 360);
  EXPECT_EQ(slider.value(), 4);
  Drag(kLeft + 380);
  EXPECT_EQ(changes, (std::vector<float>{3, 4})) << "3.8 rounds to 4 again: no event";
  Drag(kLeft + 380, false);

  slider.SetValue(15);
  EXPECT_EQ(slider.value(), 10);
  slider.SetValue(-3);
  EXPECT_EQ(slider.value(), 0);
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(slider.value(), 0) << "not a number: ignored";
  slider.SetValueWithoutNotify(7.4f);
  EXPECT_EQ(slider.value(), 7);
  // Only 10 and 0 were added: NaN changed nothing, and 7 was set without notifying.
  EXPECT_EQ(changes, (std::vector<float>{3, 4, 10, 0}));
  // No frame runs between this and the read, so the held 7 must show as 5 at once.
  slider.maxValue = 5;
  EXPECT_EQ(slider.value(), 5) << "a narrower range clamps the value it holds";
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItUnderTheFinger) {
  // The handle's centre is now at 540 and the handle spans 520..560.
  slider.SetValue(0.5f);
  Drag(550);  // 10 px right of the handle's centre
  EXPECT_FLOAT_EQ(slider.value(), 0.5f) << "no jump when the handle itself is taken";
  // The grab offset of 10 px is kept: (650 - 10 - 40) / 1000 = 0.6. Without it the value would be
  // 0.61, well outside the tolerance.
  Drag(650);
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
  Drag(650, false);
  slider.interactable = false;
  // A new press, since the drag ended above; it would give 0.1 if the slider listened.
  Drag(kLeft + 100);
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f) << "a slider that is not interactable ignores the pointer";
}

class ToggleTest : public test::UiFixture {
 protected:
  Image& box = MakeImage(canvasObject, "Music", {540, 960}, {80, 80});
  Image& checkmark = MakeImage(box.gameObject(), "Checkmark", {0, 0}, {60, 60});
  // Must stay declared after box and checkmark, which MakeToggle uses.
  Toggle& toggle = MakeToggle();
  std::vector<bool> changes;

  Toggle& MakeToggle() {
    Toggle& t = box.gameObject().AddComponent<Toggle>();
    t.graphic = &checkmark;
    // Starts from off silently, and before the listener is added, so changes holds only what a
    // test causes.
    t.SetIsOnWithoutNotify(false);
    t.onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    return t;
  }
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckmarkFollows) {
  EXPECT_EQ(checkmark.crossFadeAlpha(), 0) << "off: the checkmark is hidden";
  // Press and release arrive in the same frame and must still count as a click.
  TapWithinOneFrame({560, 980});  // on the checkmark, which bubbles to the toggle
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(checkmark.crossFadeAlpha(), 1);
  TapWithinOneFrame({510, 930});  // on the box outside the checkmark
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  // Switches on silently, so the notifying call after it finds the value already set.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);
  EXPECT_EQ(changes.size(), 2u) << "no event without a change";
  EXPECT_EQ(checkmark.crossFadeAlpha(), 1);
  toggle.interactable = false;
  // A click that got through would switch it off.
  TapWithinOneFrame({540, 960});
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(ToggleTest, ACopyPointsAtItsOwnCheckmarkAndHasNoListeners) {
  Toggle& copy = scene.Instantiate(toggle, &canvasObject);
  // Asserted because the lines below dereference it.
  ASSERT_NE(copy.graphic.get(), nullptr);
  EXPECT_NE(copy.graphic.get(), &checkmark);
  // The reference must lead to the copy's own child, or switching the copy would show the
  // original's checkmark.
  EXPECT_EQ(&copy.graphic->gameObject(), copy.gameObject().FindChild("Checkmark"));
  EXPECT_EQ(copy.onValueChanged.listenerCount(), 0u) << "the original's listeners belong to the original";
  copy.SetIsOn(true);
  EXPECT_EQ(copy.graphic->crossFadeAlpha(), 1);
  EXPECT_EQ(checkmark.crossFadeAlpha(), 0);
  // The original's listener writes to changes, so an empty list shows that the copy did not call
  // it.
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace jb
