// The scene's buttons under the real pointer, as the player and the autoplayer press them: a touch that
// goes down and lifts at one point, and a mouse click. Each clicks once.

#include <gtest/gtest.h>

#include "popups/ShopButton.h"
#include "scene/SceneKit.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

constexpr Vector2 kCentre{540, 960};  // where the builders place a button anchored in the middle
constexpr Vector2 kElsewhere{100, 100};

enum class Kind { Tinted, Animated, Shop };
enum class Gesture { Touch, Mouse };

struct Case {
  Kind kind;
  Gesture gesture;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const char* kinds[] = {"Tinted", "Animated", "Shop"};
  return std::string(kinds[static_cast<int>(info.param.kind)]) +
         (info.param.gesture == Gesture::Touch ? "Touch" : "Mouse");
}

class RealPointerTest : public ::testing::TestWithParam<Case> {
 protected:
  WidgetRig rig;
  int clicks = 0;

  Event<>& Build() {
    const UiDef def{.name = "Button", .parent = &rig.canvas, .size = {300, 120}};
    switch (GetParam().kind) {
      case Kind::Tinted: return UiButton(rig.scene, def, "", "OK").onClick();
      case Kind::Animated: return UiAnimatedButton(rig.scene, def, "", "+").onClick();
      case Kind::Shop: return UiShopButton(rig.scene, def, "", "50").onClick();
    }
    std::abort();
  }
  void Perform(Vector2 at) {
    if (GetParam().gesture == Gesture::Touch) TouchTap(rig, at);
    else MouseClick(rig, at);
    rig.Step(40);
  }
};

TEST_P(RealPointerTest, PressAndReleaseAtOnePointClicksOnce) {
  Build().AddListener([this] { ++clicks; });
  rig.Step();

  Perform(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);

  Perform(kElsewhere);
  EXPECT_EQ(clicks, 1) << "a tap beside the button";
  Perform(kCentre);
  EXPECT_EQ(clicks, 2) << "and the next tap on it";
}

INSTANTIATE_TEST_SUITE_P(Buttons, RealPointerTest,
                         ::testing::Values(Case{Kind::Tinted, Gesture::Touch}, Case{Kind::Tinted, Gesture::Mouse},
                                           Case{Kind::Animated, Gesture::Touch}, Case{Kind::Animated, Gesture::Mouse},
                                           Case{Kind::Shop, Gesture::Touch}, Case{Kind::Shop, Gesture::Mouse}),
                         CaseName);

}  // namespace
}  // namespace jb::test
