// The sprite button: which finger or press clicks it, through the physics' point query on its layers, and
// its tint following the enabled switch.

#include <gtest/gtest.h>

#include "blending/SpriteButton.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// These are layer numbers, while the button's own layer field is a set of bits: layer 9 goes in as
// 1 << 9 = 512. Giving it the plain 9 would select layers 0 and 3.
constexpr int kButtonLayer = 9, kOtherLayer = 10;
// The three colours differ, so a check can tell which tint was written last or that none was
// written.
constexpr Color kOwn{0.3f, 0.6f, 0.9f, 1}, kEnabled{1, 1, 0, 1}, kDisabled{0.2f, 0.2f, 0.2f, 1};

// Screen points of the logical 1080 x 1920 screen through a camera at the origin (100 pixels a unit).
constexpr Vector2 kOnButton{740, 660};   // world (2, -3), the button's centre
// Screen y grows upwards here: (240 - 540) ÷ 100 = -3 and (1460 - 960) ÷ 100 = 5.
constexpr Vector2 kOffButton{240, 1460};  // world (-3, 5)

class SpriteButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene& s = stepped.scene();
    s.Create({.name = "Camera"}).AddComponent<Camera>();
    GameObject& object = s.Create({.name = "Button", .position = {2, -3, 0}, .layer = kButtonLayer});
    sprite = &object.AddComponent<SpriteRenderer>();
    sprite->color = kOwn;
    object.AddComponent<BoxCollider2D>().SetSize({1, 1});
    button = &object.AddComponent<SpriteButton>();
    button->layer = 1u << kButtonLayer;
    button->enabledColor = kEnabled;
    button->disabledColor = kDisabled;
    button->onClick.AddListener([this] { ++clicks; });
    // One frame passes before any tap, with the button enabled and no finger down, so the tests
    // start from a button that has already run once.
    stepped.Step();
  }

  // One frame with this many fingers down and, if asked, a press of the primary button, at a screen point.
  void Frame(int touches, bool press, Vector2 at) {
    Input::SetPointerPosition(at);
    Input::SetTouchCount(touches);
    if (press) Input::SetPointerButton(0, true);
    stepped.Step();
    // The press and the fingers are taken back after the step, so one call stands for exactly one
    // frame of input and the next starts with nothing held.
    Input::SetPointerButton(0, false);
    Input::SetTouchCount(0);
  }

  SteppedScene stepped;
  SpriteRenderer* sprite = nullptr;
  SpriteButton* button = nullptr;
  int clicks = 0;
};

struct TapCase {
  const char* label;
  int touches;
  bool press;
  Vector2 at;
  bool clicks;
};

// The fixture is already a test class without parameters, so the parameter comes in through the
// interface and the plain tests below can share the same set-up.
class SpriteButtonTapTest : public SpriteButtonTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SpriteButtonTapTest, ClicksOnlyUnderOneFingerOrAPress) {
  const TapCase& c = GetParam();
  Frame(c.touches, c.press, c.at);
  EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

// A count of exactly one finger clicks, and so does a press in this frame whatever the count; two
// fingers alone do not. Either way the point must lie on the button.
INSTANTIATE_TEST_SUITE_P(
    Taps, SpriteButtonTapTest,
    ::testing::Values(TapCase{"PressOnTheButton", 0, true, kOnButton, true},
                      TapCase{"OneFingerOnTheButton", 1, false, kOnButton, true},
                      TapCase{"OneFingerElsewhere", 1, false, kOffButton, false},
                      TapCase{"TwoFingersOnTheButton", 2, false, kOnButton, false},
                      TapCase{"TwoFingersButAPressThisFrame", 2, true, kOnButton, true},
                      TapCase{"PressElsewhere", 0, true, kOffButton, false},
                      TapCase{"NobodyTouches", 0, false, kOnButton, false}),
    [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.label); });

// The finger count is a state and not an event, so three frames give three clicks. A listener that
// must act once has to guard against the repeats itself.
TEST_F(SpriteButtonTest, AFingerRestingOnTheButtonClicksEveryFrame) {
  for (int i = 0; i < 3; ++i) Frame(1, false, kOnButton);
  EXPECT_EQ(clicks, 3);
}

TEST_F(SpriteButtonTest, DoesNothingWhileDisabledOrPaused) {
  button->isEnabled = false;
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 0);
  button->isEnabled = true;
  Time::SetTimeScale(0);
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 0);
  Time::SetTimeScale(1);
  // The last press uses the same point and does click, which shows that the two zeros before it
  // came from the switch and the pause and not from a missed tap.
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 1);
}

// No finger and no press is given in these frames. A query made anyway, at a point left at zero,
// would hit the button here.
TEST_F(SpriteButtonTest, AButtonOverTheWorldOriginDoesNotClickByItself) {
  button->transform().localPosition = {0, 0, 0};
  stepped.Step(3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(SpriteButtonTest, AnOverlappingColliderOnTheTestedLayersTakesThePress) {
  // Of several colliders under the point the query answers with the newest.
  GameObject& cover = stepped.scene().Create({.name = "Cover", .position = {2, -3, 0}, .layer = kOtherLayer});
  cover.AddComponent<BoxCollider2D>().SetSize({3, 3});
  stepped.Step();
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 1) << "a collider outside the button's layers is not seen";

  // With both layers in the mask the newer cover is the answer to the query. It is not this
  // button, so the press is lost and the count stays at 1.
  button->layer = (1u << kButtonLayer) | (1u << kOtherLayer);
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 1) << "the cover answers the query, so the button is not clicked";
}

TEST_F(SpriteButtonTest, ATriggerColliderStillTakesTaps) {
  button->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  // A frame passes between changing the collider and tapping it, so the tap meets the collider as
  // a trigger.
  stepped.Step();
  Frame(0, true, kOnButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteButtonTest, TheTintFollowsTheSwitchOnChangesOnly) {
  stepped.Step();
  EXPECT_EQ(sprite->color, kOwn) << "the sprite keeps its own colour until the button was disabled once";
  button->isEnabled = false;
  stepped.Step();
  EXPECT_EQ(sprite->color, kDisabled);
  button->isEnabled = true;
  stepped.Step();
  EXPECT_EQ(sprite->color, kEnabled);

  // Painting the sprite back by hand makes any later write visible. The button compares the switch
  // from frame to frame, so two flips within one frame look like no change.
  sprite->color = kOwn;
  button->isEnabled = false;
  button->isEnabled = true;  // off and on again before the frame
  stepped.Step();
  EXPECT_EQ(sprite->color, kOwn) << "no change seen, no tint written";

  Time::SetTimeScale(0);
  button->isEnabled = false;
  stepped.Step();
  EXPECT_EQ(sprite->color, kDisabled) << "the tint follows even while the game is paused";
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace jb::test
