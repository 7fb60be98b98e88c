// The state machine of an Animator: triggers, exit times, any-state transitions, Play and CrossFade.

#include <gtest/gtest.h>

#include "AnimationTestKit.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb::test {
namespace {

class AnimatorModes : public AnimationTest, public ::testing::WithParamInterface<AnimatorUpdateMode> {};

// A popup is told to show: it leaves Hidden, scales up over Show, says "Shown" at the end, then idles.
TEST_P(AnimatorModes, TriggerPlaysTheStateThenItsEventThenTheExitTransition) {
  Animator& popup = MakeAnimator(PopupController(), "Popup", GetParam());
  int shown = 0;
  popup.BindEvent("Shown", [&] { ++shown; });
  Transform& t = popup.transform();

  Step();
  EXPECT_EQ(popup.currentStateName(), "Hidden");
  EXPECT_FLOAT_EQ(t.localScale.x, 0);

  popup.SetTrigger("Show");
  Step();
  EXPECT_TRUE(popup.IsInState("Show"));
  EXPECT_FALSE(popup.IsTriggerSet("Show"));  // consumed by the transition
  EXPECT_FLOAT_EQ(popup.normalisedTime(), 0.25f);
  EXPECT_FLOAT_EQ(t.localScale.y, 0.25f);

  Step(3);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(popup.IsInState("Show"));
  EXPECT_EQ(t.localScale, Vector3(1, 1, 1));

  Step();
  EXPECT_TRUE(popup.IsInState("Idle"));
  Step(20);
  EXPECT_EQ(shown, 1);
}

struct PausedCase {
  AnimatorUpdateMode mode;
  const char* stateAfterPause;
  float normalisedAfterPause;
};
class AnimatorPaused : public AnimationTest, public ::testing::WithParamInterface<PausedCase> {};

// Open popups hold game time at 0: game-time animators stand still, real-time ones run on.
TEST_P(AnimatorPaused, TimeScaleZeroStopsOnlyGameTime) {
  const PausedCase& c = GetParam();
  Animator& popup = MakeAnimator(PopupController(), "Popup", c.mode);
  Step();
  Time::SetTimeScale(0);
  popup.SetTrigger("Show");
  Step(2);
  EXPECT_EQ(popup.currentStateName(), c.stateAfterPause);
  EXPECT_FLOAT_EQ(popup.normalisedTime(), c.normalisedAfterPause);

  Time::SetTimeScale(1);
  Step();
  EXPECT_TRUE(popup.IsInState("Show"));  // the trigger set during the pause was kept for it
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimatorModes,
                         ::testing::Values(AnimatorUpdateMode::GameTime, AnimatorUpdateMode::UnscaledTime));
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorPaused,
                         ::testing::Values(PausedCase{AnimatorUpdateMode::GameTime, "Hidden", 0.5f},
                                           PausedCase{AnimatorUpdateMode::UnscaledTime, "Show", 0.5f}));

TEST_F(AnimationTest, LoopingExitTimeWithATriggerWaitsForTheNextPass) {
  auto c = std::make_shared<AnimatorController>();
  c->State("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
  c->State("Leave", std::make_shared<AnimationClip>("Leave", 1.0f));
  c->Transition("Idle", "Leave").OnTrigger("Leave").AtExitTime(0.5f);
  Animator& customer = MakeAnimator(c, "Customer");

  Step(5);  // half-way passed at 0.5 with no trigger set
  EXPECT_TRUE(customer.IsInState("Idle"));
  customer.SetTrigger("Leave");
  Step(7);  // up to 1.5: the next half-way point
  EXPECT_TRUE(customer.IsInState("Idle"));
  EXPECT_TRUE(customer.IsTriggerSet("Leave"));
  Step();
  EXPECT_TRUE(customer.IsInState("Leave"));
  EXPECT_FALSE(customer.IsTriggerSet("Leave"));
}

TEST_F(AnimationTest, ExitTimeOnAOneShotStateFiresOnceItIsPassed) {
  auto c = std::make_shared<AnimatorController>();
  c->State("Pour", std::make_shared<AnimationClip>("Pour", 1.0f));
  c->State("Done", nullptr);
  c->Transition("Pour", "Done").AtExitTime(0.5f);
  Animator& blender = MakeAnimator(c, "Blender");
  Step(4);  // 0.5 reached in the fourth frame, taken at the start of the fifth
  EXPECT_TRUE(blender.IsInState("Pour"));
  Step();
  EXPECT_TRUE(blender.IsInState("Done"));
}

class AnyStateToSelf : public AnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnyStateToSelf, ReEntersThePlayingStateOnlyWhenAllowed) {
  const bool allowed = GetParam();
  auto c = PopupController();
  c->AnyStateTransition("Hide").OnTrigger("Hide").AllowTransitionToSelf(allowed);  // tried after the popup's own, which never re-enters
  Animator& popup = MakeAnimator(c);
  Step();
  popup.SetTrigger("Show");
  Step(2);
  popup.SetTrigger("Hide");
  Step();
  ASSERT_TRUE(popup.IsInState("Hide"));  // from any state, here from Show
  EXPECT_FLOAT_EQ(popup.normalisedTime(), 0.5f);

  popup.SetTrigger("Hide");
  Step();
  EXPECT_TRUE(popup.IsInState("Hide"));
  EXPECT_FLOAT_EQ(popup.normalisedTime(), allowed ? 0.5f : 1.0f);
  EXPECT_EQ(popup.IsTriggerSet("Hide"), !allowed);  // not taken, so not consumed
}

INSTANTIATE_TEST_SUITE_P(Allowed, AnyStateToSelf, ::testing::Bool());

TEST_F(AnimationTest, TriggersPersistUntilATransitionTakesThemOrTheyAreReset) {
  Animator& popup = MakeAnimator(PopupController());
  Step();
  popup.SetTrigger("Show");
  Step(5);
  ASSERT_TRUE(popup.IsInState("Idle"));

  popup.SetTrigger("Show");  // nothing leaves Idle on Show: it waits
  Step(8);
  EXPECT_TRUE(popup.IsInState("Idle"));
  EXPECT_TRUE(popup.IsTriggerSet("Show"));

  popup.SetTrigger("Hide");
  Step(3);  // Hide plays its 0.25 s, then goes back to Hidden
  EXPECT_TRUE(popup.IsInState("Hidden"));
  Step();  // where the waiting Show is taken at once
  EXPECT_TRUE(popup.IsInState("Show"));
  EXPECT_FALSE(popup.IsTriggerSet("Show"));

  popup.Play("Hidden");
  popup.SetTrigger("Show");
  popup.ResetTrigger("Show");
  Step(3);
  EXPECT_TRUE(popup.IsInState("Hidden"));
}

TEST_F(AnimationTest, UnknownTriggerIsNotedOnceInTheDebugLog) {
  Animator& popup = MakeAnimator(PopupController());
  Step();
  LogCapture log;
  popup.SetTrigger("Shwo");
  popup.SetTrigger("Shwo");
  Step();
  EXPECT_EQ(log.Count(LogLevel::Debug), 1);
  EXPECT_TRUE(log.Contains("Shwo"));
  EXPECT_TRUE(popup.IsInState("Hidden"));
}

TEST_F(AnimationTest, ReEnablingRestartsInTheDefaultStateAndClearsTriggers) {
  Animator& popup = MakeAnimator(PopupController());
  Step();
  popup.SetTrigger("Show");
  Step(6);
  ASSERT_TRUE(popup.IsInState("Idle"));
  popup.SetTrigger("Hide");

  popup.gameObject().SetActive(false);
  popup.gameObject().SetActive(true);
  EXPECT_TRUE(popup.IsInState("Hidden"));
  EXPECT_FLOAT_EQ(popup.normalisedTime(), 0);
  EXPECT_FALSE(popup.IsTriggerSet("Hide"));
  EXPECT_FLOAT_EQ(popup.transform().localScale.x, 0);  // the default state's pose, before any frame
  Step(4);
  EXPECT_TRUE(popup.IsInState("Hidden"));
}

TEST_F(AnimationTest, PlayJumpsToAStateAtANormalisedTime) {
  Animator& popup = MakeAnimator(PopupController());
  int shown = 0;
  popup.BindEvent("Shown", [&] { ++shown; });
  Step();

  popup.Play("Show", 0.5f);
  EXPECT_TRUE(popup.IsInState("Show"));
  EXPECT_FLOAT_EQ(popup.normalisedTime(), 0.5f);
  Step();
  EXPECT_FLOAT_EQ(popup.normalisedTime(), 0.75f);
  EXPECT_FLOAT_EQ(popup.transform().localScale.x, 0.75f);

  popup.Play("Show", 1.0f);  // an event right at the start moment still fires
  Step();
  EXPECT_EQ(shown, 1);

  LogCapture log;
  popup.Play("Shwo");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(popup.IsInState("Show"));
}

enum class FadeBy { CrossFade, Transition };
class AnimatorFades : public AnimationTest, public ::testing::WithParamInterface<FadeBy> {};

// Fading from A (x at 0) into B (x at 8, alpha to 0) over half of A's second: the values blend, and a value
// only B animates starts from where it stood.
TEST_P(AnimatorFades, BlendsTheTwoStatesOverTheDuration) {
  auto a = std::make_shared<AnimationClip>("A", 1.0f, true);
  a->Track("", Property::LocalPosition).Key(0, {0, 0, 0});
  auto b = std::make_shared<AnimationClip>("B", 1.0f, true);
  b->Track("", Property::LocalPosition).Key(0, {8, 0, 0});
  b->Track("", Property::Alpha).Key(0, 0.0f);
  auto c = std::make_shared<AnimatorController>();
  c->State("A", a);
  c->State("B", b);
  c->Transition("A", "B").OnTrigger("Go").WithDuration(0.5f);

  Animator& anim = MakeAnimator(c);
  TestGraphic& graphic = anim.gameObject().AddComponent<TestGraphic>();
  Step();
  if (GetParam() == FadeBy::CrossFade)
    anim.CrossFade("B", 0.5f);
  else
    anim.SetTrigger("Go");

  const float xs[] = {2, 4, 6, 8};
  const float alphas[] = {0.75f, 0.5f, 0.25f, 0};
  for (int i = 0; i < 4; ++i) {
    Step();
    EXPECT_TRUE(anim.IsInState("B"));
    EXPECT_FLOAT_EQ(anim.transform().localPosition.x, xs[i]) << "frame " << i;
    EXPECT_FLOAT_EQ(graphic.color.a, alphas[i]) << "frame " << i;
    EXPECT_EQ(anim.isInTransition(), i < 3) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(How, AnimatorFades, ::testing::Values(FadeBy::CrossFade, FadeBy::Transition));

TEST_F(AnimationTest, ReplacingTheControllerRestartsInItsDefaultState) {
  Animator& popup = MakeAnimator(PopupController());
  Step();
  popup.SetTrigger("Show");
  Step();
  auto other = std::make_shared<AnimatorController>();
  other->State("Off", nullptr);
  other->State("On", nullptr);
  other->SetDefaultState("On");
  popup.controller = other;
  Step();
  EXPECT_TRUE(popup.IsInState("On"));
}

// A window sleeps while every animator is at rest: a clip still playing, a fade, a transition that waits only
// for time or for a trigger already set, or a looping clip keep the frames coming.
TEST_F(AnimationTest, AtRestOnlyOnceItsClipHasEndedAndNoTransitionIsDue) {
  auto still = std::make_shared<AnimationClip>("Closed", 0.25f);
  still->Track("", Property::LocalScale).Key(0, 0.0f);
  auto show = std::make_shared<AnimationClip>("Show", 0.5f);
  show->Track("", Property::LocalScale).Key(0, 0.0f).Key(0.5f, 1.0f);
  auto open = std::make_shared<AnimationClip>("Open", 0.25f);
  open->Track("", Property::LocalScale).Key(0, 1.0f);
  auto pulse = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
  pulse->Track("", Property::LocalScale).Key(0, 1.0f).Key(0.5f, 1.1f).Key(1.0f, 1.0f);
  auto c = std::make_shared<AnimatorController>();
  c->State("Closed", still);
  c->State("Show", show);
  c->State("Open", open);
  c->State("Pulse", pulse);
  c->Transition("Closed", "Show").OnTrigger("Show");
  c->Transition("Show", "Open").AtExitTime(1);
  c->Transition("Open", "Pulse").OnTrigger("Pulse");
  Animator& popup = MakeAnimator(c);
  Animator& overlay = MakeAnimator(c, "Overlay", AnimatorUpdateMode::UnscaledTime);

  EXPECT_FALSE(popup.AtRest(1)) << "not yet begun";
  Step();
  EXPECT_FALSE(popup.AtRest(1)) << "its clip is playing";
  Step();
  EXPECT_TRUE(popup.AtRest(1)) << "ended, waiting for a trigger nobody set";
  popup.SetTrigger("Show");
  EXPECT_FALSE(popup.AtRest(1)) << "the trigger is taken next frame";
  Step(4);
  ASSERT_TRUE(popup.IsInState("Show"));
  EXPECT_FALSE(popup.AtRest(1)) << "an exit time has come";
  Step(3);
  ASSERT_TRUE(popup.IsInState("Open"));
  EXPECT_TRUE(popup.AtRest(1));
  EXPECT_TRUE(scene().System<AnimationSystem>().AtRest() == overlay.AtRest(1)) << "the system asks every animator";

  popup.SetTrigger("Pulse");
  overlay.Play("Open");
  Step(3);
  overlay.SetTrigger("Pulse");
  EXPECT_TRUE(popup.AtRest(0)) << "on game time, held while the time scale is 0";
  EXPECT_FALSE(overlay.AtRest(0)) << "on real time it goes on";
  Step();
  ASSERT_TRUE(popup.IsInState("Pulse"));
  Step(20);
  EXPECT_FALSE(popup.AtRest(1)) << "a loop never rests";
  EXPECT_FALSE(scene().System<AnimationSystem>().AtRest());
}

}  // namespace
}  // namespace jb::test
