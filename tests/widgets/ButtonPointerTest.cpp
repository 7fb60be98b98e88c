// Both kinds of button under the same pointer sequences: which ones click, which play the click sound, and
// where the tinted button's colour ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/SceneKit.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

enum class Step { Enter, Exit, Down, Up, SwitchOff };

struct Outcome {
  int clicks;
  int sounds;
};

struct PointerCase {
  const char* name;
  std::vector<Step> steps;
  int pointerButton;  // 0 primary, 1 a second mouse button or finger
  Outcome tinted;
  float tintLeft;  // the tinted button's colour change once every tint has run
  Outcome animated;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

constexpr Color kOwn{0.8f, 0.7f, 0.6f, 1};

class ButtonPointerTest : public ::testing::TestWithParam<PointerCase> {
 protected:
  WidgetRig rig;

  // Sends the steps one frame apart and counts the sounds heard; SwitchOff is the owner disabling the button.
  template <class B, class Off> int Play(B& button, Off switchOff) {
    const PointerCase& c = GetParam();
    int sounds = 0;
    for (Step step : c.steps) {
      switch (step) {
        case Step::Enter: Send(button, Ptr::Enter, c.pointerButton); break;
        case Step::Exit: Send(button, Ptr::Exit, c.pointerButton); break;
        case Step::Down: Send(button, Ptr::Down, c.pointerButton); break;
        case Step::Up: Send(button, Ptr::Up, c.pointerButton); break;
        case Step::SwitchOff: switchOff(); break;
      }
      if (rig.TakeHeard() != Heard::Nothing) ++sounds;
      rig.Step();
    }
    rig.Step(90);  // every tint and animation runs its course
    if (rig.TakeHeard() != Heard::Nothing) ++sounds;
    return sounds;
  }
};

TEST_P(ButtonPointerTest, TintedButton) {
  GameObject& obj = rig.Rect("Button", {300, 300}, {200, 100});
  Image& own = obj.AddComponent<Image>();
  own.color = kOwn;
  Image& child = rig.Rect("Icon", {}, {50, 50}, &obj).AddComponent<Image>();
  child.color = kOwn;
  GameObject& hidden = rig.Rect("Hidden", {}, {50, 50}, &obj);
  Image& hiddenImage = hidden.AddComponent<Image>();
  hiddenImage.color = kOwn;
  hidden.SetActive(false);
  TintedButton& button = obj.AddComponent<TintedButton>();
  button.changeColors = false;  // only the tints move the colour here
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  rig.Step();

  const int sounds = Play(button, [&] { button.isDisabled = true; });

  EXPECT_EQ(clicks, GetParam().tinted.clicks);
  EXPECT_EQ(sounds, GetParam().tinted.sounds);
  for (const Image* image : {&own, &child}) {
    EXPECT_NEAR(image->color.r, kOwn.r + GetParam().tintLeft, 1e-4f) << image->gameObject().name;
    EXPECT_NEAR(image->color.b, kOwn.b + GetParam().tintLeft, 1e-4f) << image->gameObject().name;
    EXPECT_EQ(image->color.a, 1) << "alpha is never tinted";
  }
  EXPECT_EQ(hiddenImage.color, kOwn) << "an inactive child is not the button's image";
}

TEST_P(ButtonPointerTest, AnimatedButton) {
  AnimatedButton& button = UiAnimatedButton(rig.scene, {.name = "Plus", .parent = &rig.canvas}, "", "+");
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  rig.Step();

  const int sounds = Play(button, [&] { button.isEnabled = false; });

  EXPECT_EQ(clicks, GetParam().animated.clicks);
  EXPECT_EQ(sounds, GetParam().animated.sounds);
  EXPECT_EQ(button.GetComponent<Animator>()->currentStateName(), "Normal");
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonPointerTest,
    ::testing::Values(
        PointerCase{"Tap", {S::Enter, S::Down, S::Up}, 0, {1, 1}, 0, {1, 1}},
        PointerCase{"PressSlideOffRelease", {S::Enter, S::Down, S::Exit, S::Up}, 0, {0, 1}, 0, {0, 0}},
        // Tinted: the return presses again and the release clicks. Animated: the return plays "Pressed", and
        // the release finds it no longer in "Normal": a second sound, and the fade-out drops the click.
        PointerCase{"SlideBackOnWhileHeld", {S::Enter, S::Down, S::Exit, S::Enter, S::Up}, 0, {1, 2}, 0, {0, 2}},
        PointerCase{"SwitchedOffWhileHeld", {S::Enter, S::Down, S::SwitchOff, S::Up}, 0, {0, 1}, -0.2f, {0, 0}},
        PointerCase{"SecondaryButton", {S::Enter, S::Down, S::Up}, 1, {0, 0}, 0, {0, 0}}),
    [](const ::testing::TestParamInfo<PointerCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace jb::test
