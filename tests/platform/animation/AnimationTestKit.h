#pragma once
// A stand-in graphic for the animation tests, registered for alpha, colour and anchored position the way the
// UI and render modules register theirs, and a fixture with a stepped scene on exact binary frame times.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTargets.h"
#include "platform/animation/Animator.h"
#include "support/SteppedScene.h"

namespace jb::test {

class TestGraphic : public ComponentOf<TestGraphic> {
 public:
  Color color = Color::white();
  Vector2 anchoredPosition{};
};

class AnimationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.125;  // exact in binary, so clip times land on frames exactly

  void SetUp() override {
    AnimationTargets::Register(
        Property::Alpha, "test.Graphic",
        [](GameObject& o, const AnimationValue& v) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) g->color.a = v.x;
          return g != nullptr;
        },
        [](const GameObject& o, AnimationValue& out) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) out = g->color.a;
          return g != nullptr;
        });
    AnimationTargets::Register(
        Property::Color, "test.Graphic",
        [](GameObject& o, const AnimationValue& v) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) g->color = v.color();
          return g != nullptr;
        },
        [](const GameObject& o, AnimationValue& out) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) out = g->color;
          return g != nullptr;
        });
    AnimationTargets::Register(
        Property::AnchoredPosition, "test.Graphic",
        [](GameObject& o, const AnimationValue& v) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) g->anchoredPosition = v.vector2();
          return g != nullptr;
        },
        [](const GameObject& o, AnimationValue& out) {
          auto* g = o.GetComponent<TestGraphic>();
          if (g) out = g->anchoredPosition;
          return g != nullptr;
        });
  }
  void TearDown() override {
    for (Property p : {Property::Alpha, Property::Color, Property::AnchoredPosition})
      AnimationTargets::Unregister(p, "test.Graphic");
  }

  Scene& scene() { return stepped.scene(); }
  void Step(int frames = 1, double dt = kFrame) { stepped.Step(frames, dt); }

  Animator& MakeAnimator(std::shared_ptr<AnimatorController> controller, std::string name = "Popup",
                         AnimatorUpdateMode mode = AnimatorUpdateMode::GameTime) {
    GameObject& object = scene().Create({.name = std::move(name)});
    Animator& animator = object.AddComponent<Animator>();
    animator.controller = std::move(controller);
    animator.updateMode = mode;
    return animator;
  }

  SteppedScene stepped;
};

// Hidden -(Show)-> Show -(exit 1)-> Idle (looping); any state -(Hide)-> Hide -(exit 1)-> Hidden.
// Show scales 0 to 1 over 0.5 s and fires "Shown" at its end; Hide scales 1 to 0 over 0.25 s.
inline std::shared_ptr<AnimatorController> PopupController() {
  auto hidden = std::make_shared<AnimationClip>("Hidden", 0.25f);
  hidden->Track("", Property::LocalScale).Key(0, 0.0f);
  auto show = std::make_shared<AnimationClip>("Show", 0.5f);
  show->Track("", Property::LocalScale).Key(0, 0.0f).Key(0.5f, 1.0f);
  show->Event(0.5f, "Shown");
  auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
  idle->Track("", Property::LocalScale).Key(0, 1.0f);
  auto hide = std::make_shared<AnimationClip>("Hide", 0.25f);
  hide->Track("", Property::LocalScale).Key(0, 1.0f).Key(0.25f, 0.0f);
  hide->Event(0.25f, "Closed");

  auto c = std::make_shared<AnimatorController>();
  c->State("Hidden", hidden);
  c->State("Show", show);
  c->State("Idle", idle);
  c->State("Hide", hide);
  c->Transition("Hidden", "Show").OnTrigger("Show");
  c->Transition("Show", "Idle").AtExitTime(1);
  c->AnyStateTransition("Hide").OnTrigger("Hide");
  c->Transition("Hide", "Hidden").AtExitTime(1);
  return c;
}

}  // namespace jb::test
