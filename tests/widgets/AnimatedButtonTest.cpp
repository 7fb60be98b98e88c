// The animated button: its click at the end of the press-in, the states its animator passes through, and the
// real-time latch of a button without an animator.

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "scene/SceneKit.h"
#include "widgets/AnimatedButton.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

// Feeds pointer events straight to a button and checks three results: the click count, the sound
// heard and the animator's state. Events act at once, while the animation moves on only with rig
// steps, so the number of steps between two events decides which state the second one meets.
class AnimatedButtonTest : public ::testing::Test {
 protected:
  WidgetRig rig;
  int clicks = 0;

  AnimatedButton& Animated() {
    AnimatedButton& b = UiAnimatedButton(rig.scene, {.name = "Plus", .parent = &rig.canvas}, "", "+");
    b.onClick().AddListener([this] { ++clicks; });
    rig.Step();
    return b;
  }
  // Has no Animator, so there is no press-in to wait for and a click fires during the tap itself.
  AnimatedButton& Bare() {
    AnimatedButton& b = rig.Rect("Bare", {300, 300}, {100, 100}).AddComponent<AnimatedButton>();
    b.onClick().AddListener([this] { ++clicks; });
    rig.Step();
    return b;
  }
  // No frame runs between the four events, so an animated button is still in its press-in when
  // this returns.
  static void Tap(AnimatedButton& b) {
    for (Ptr p : {Ptr::Enter, Ptr::Down, Ptr::Up, Ptr::Exit}) Send(b, p);
  }
  // Needs a button from Animated(), since the Animator is dereferenced without a check.
  static std::string State(AnimatedButton& b) { return b.GetComponent<Animator>()->currentStateName(); }
};

TEST_F(AnimatedButtonTest, ATapClicksWhenThePressInEndsWithItsSoundAtTheRelease) {
  AnimatedButton& button = Animated();
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  rig.Step();
  EXPECT_EQ(rig.TakeHeard(), Heard::Nothing) << "nothing happens on the way down";
  EXPECT_EQ(State(button), "Normal");

  Send(button, Ptr::Up);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  EXPECT_EQ(State(button), "Pressed");
  EXPECT_EQ(clicks, 0) << "the click waits for the animation";
  Send(button, Ptr::Exit);  // a lifted finger leaves in the frame of its release
  // Three steps fall short of the end of the press-in; the ten that follow carry it past.
  rig.Step(3);
  EXPECT_EQ(clicks, 0);
  rig.Step(10);
  EXPECT_EQ(clicks, 1) << "the press-in lasts 0.12 s";
  rig.Step(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(State(button), "Normal");
}

// The click comes only from a finished press-in, so one click at time scale 0 proves that the
// animation kept moving.
TEST_F(AnimatedButtonTest, TheAnimatorRunsOnRealTimeUnderAPausedGame) {
  AnimatedButton& button = Animated();
  Time::SetTimeScale(0);
  Tap(button);
  rig.Step(20);
  EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, APressWhileTheButtonPopsBackOutSoundsButDoesNotClick) {
  AnimatedButton& button = Animated();
  Tap(button);
  // Stops at the first frame with a click, so the two steps after it land in the pop-out. The
  // bound of 30 turns a click that never comes into a failed assertion instead of an endless loop.
  for (int i = 0; i < 30 && clicks == 0; ++i) rig.Step();
  rig.Step(2);  // past the click, into "Unpressed"
  ASSERT_EQ(clicks, 1);
  ASSERT_EQ(State(button), "Unpressed");
  // Discards the first tap's sound, so the check below can only be met by the second.
  rig.TakeHeard();

  Tap(button);
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  rig.Step(60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(State(button), "Normal");
}

// Coming back on while held starts the press-in without a release. Leaving again after two steps
// abandons it before its end, which is why no click follows.
TEST_F(AnimatedButtonTest, SlidingOffWhilePressedFadesToUnpressed) {
  AnimatedButton& button = Animated();
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  Send(button, Ptr::Exit);
  rig.Step();
  Send(button, Ptr::Enter);  // back on while held: pressed in
  EXPECT_EQ(State(button), "Pressed");
  rig.Step(2);
  Send(button, Ptr::Exit);
  EXPECT_EQ(State(button), "Unpressed");
  EXPECT_TRUE(button.GetComponent<Animator>()->isInTransition());
  Send(button, Ptr::Up);  // released outside
  rig.Step(60);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(State(button), "Normal");
  EXPECT_FLOAT_EQ(button.transform().localScale.x, 1) << "back to its size";
}

// The release and the exit arrive while the button is off, so they cannot end the press; switching
// off has to do it. If the hold were remembered, the later Enter would count as sliding back on
// while held and go to "Pressed", as in the test above.
TEST_F(AnimatedButtonTest, APressCutShortBySwitchingOffDoesNotComeBackOnTheNextHover) {
  AnimatedButton& button = Animated();
  Send(button, Ptr::Enter);
  Send(button, Ptr::Down);
  button.isEnabled = false;
  rig.Step();
  Send(button, Ptr::Up);    // ignored
  Send(button, Ptr::Exit);  // ignored
  button.isEnabled = true;
  rig.Step();

  Send(button, Ptr::Enter);  // a hover, nothing held
  rig.Step(30);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rig.TakeHeard(), Heard::Nothing);
  EXPECT_EQ(State(button), "Normal");
}

// The taps fall at 0, 0.3 and 0.6 s. The third clicks although only 0.3 s have passed since the
// second, so a tap that is held off does not start the half second again.
TEST_F(AnimatedButtonTest, WithoutAnAnimatorTheLatchHoldsOffASecondClickForHalfASecondOfRealTime) {
  AnimatedButton& button = Bare();
  Tap(button);
  EXPECT_EQ(clicks, 1) << "at once";
  EXPECT_EQ(rig.TakeHeard(), Heard::Click);
  rig.stepped.RunFor(0.3);
  Tap(button);
  EXPECT_EQ(clicks, 1) << "0.3 s later: latched";
  EXPECT_EQ(rig.TakeHeard(), Heard::Click) << "but it still sounds";
  rig.stepped.RunFor(0.3);
  Tap(button);
  EXPECT_EQ(clicks, 2) << "0.6 s after the first";

  // The tap just before started a new latch, and 0.6 s of clock time outlasts it with the time
  // scale at 0.
  Time::SetTimeScale(0);
  rig.stepped.RunFor(0.6);
  Tap(button);
  EXPECT_EQ(clicks, 3) << "the latch ran out on real time while the game was paused";
}

TEST_F(AnimatedButtonTest, ResetToNormalStatePutsTheAnimatorStraightIntoNormal) {
  AnimatedButton& button = Animated();
  Tap(button);
  // One step leaves the press-in unfinished, so the reset interrupts it; the 30 steps afterwards
  // would be enough for a surviving press-in to click.
  rig.Step();
  button.ResetToNormalState();
  EXPECT_EQ(State(button), "Normal");
  rig.Step(30);
  EXPECT_EQ(clicks, 0) << "the press-in was abandoned";
}

}  // namespace
}  // namespace jb::test
