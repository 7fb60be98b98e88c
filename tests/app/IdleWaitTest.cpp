// IdleWait: a window sleeps only after a few frames in a row where nothing was drawn, no animator moves and no
// routine is due, and then never past the next routine's moment or the moment a component asked to be run.

#include "app/IdleWait.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

class Host : public ComponentOf<Host> {};

// Counts a delay of game time in its own Update, as an order's entrance does, and asks to be run when it ends
// (askToWake false: counts without asking).
class Delay : public ComponentOf<Delay> {
 public:
  float seconds = 0.4f;
  float counted = 0;
  bool askToWake = true;
  bool done = false;
  void Update() override {
    if (done) return;
    if (counted >= seconds) {
      done = true;
      return;
    }
    counted += Time::deltaTime();
    if (askToWake) scene().WakeWithinGameSeconds(seconds - counted);
  }
};

Routine WaitGameSeconds(float seconds) { co_await WaitForSeconds(seconds); }
Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}

// The seconds IdleWait gives after `frames` undrawn frames.
double AfterQuietFrames(IdleWait& idle, const Scene& scene, int frames) {
  double seconds = 0;
  for (int i = 0; i < frames; ++i) seconds = idle.AfterFrame(scene, false);
  return seconds;
}

TEST(IdleWait, SleepsAfterQuietFramesUntilTheNextRoutineAtMost) {
  test::SteppedScene world;
  Host& host = world.scene().Create({.name = "Host"}).AddComponent<Host>();
  IdleWait idle;
  EXPECT_EQ(AfterQuietFrames(idle, world.scene(), IdleWait::quietFramesBeforeSleep - 1), 0) << "not yet";
  EXPECT_EQ(idle.AfterFrame(world.scene(), false), IdleWait::maximumSleep) << "nothing due: the longest sleep";
  EXPECT_EQ(idle.AfterFrame(world.scene(), true), 0) << "a drawn frame is paced as usual";
  EXPECT_EQ(AfterQuietFrames(idle, world.scene(), IdleWait::quietFramesBeforeSleep - 1), 0) << "and counts again";

  host.StartRoutine(WaitGameSeconds(0.1f));
  EXPECT_NEAR(AfterQuietFrames(idle, world.scene(), IdleWait::quietFramesBeforeSleep), 0.1, 1e-6)
      << "wakes for the routine";
  host.StopAllRoutines();
  host.StartRoutine(EveryFrame());
  EXPECT_EQ(AfterQuietFrames(idle, world.scene(), 10), 0) << "a routine of every frame keeps the frames coming";
}

TEST(IdleWait, AMovingAnimatorKeepsTheFramesComing) {
  test::SteppedScene world;
  auto loop = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
  auto controller = std::make_shared<AnimatorController>();
  controller->State("Pulse", loop);
  Animator& animator = world.scene().Create({.name = "Button"}).AddComponent<Animator>();
  animator.controller = controller;
  world.Step(2);
  IdleWait idle;
  EXPECT_EQ(AfterQuietFrames(idle, world.scene(), 10), 0);
  animator.gameObject().SetActive(false);
  EXPECT_EQ(AfterQuietFrames(idle, world.scene(), IdleWait::quietFramesBeforeSleep), IdleWait::maximumSleep)
      << "a hidden one does not";
}

// A window's frames and sleeps, stepped on the test clock: the wall seconds until `delay` is done.
double WallSecondsUntilDone(test::SteppedScene& world, const Delay& delay) {
  IdleWait idle;
  double wall = 0, step = 1.0 / 60;
  while (!delay.done && wall < 5) {
    world.Step(1, step);
    wall += step;
    const double sleep = idle.AfterFrame(world.scene(), false);
    step = sleep > 0 ? sleep : 1.0 / 60;  // a frame paced to the display when it gives no sleep
  }
  return wall;
}

// A delay counted in a component's Update ends on its moment in a sleeping window, at any time scale, not up to
// a longest sleep after it; the same delay counted without asking shows that lateness. While time stands
// still nothing is asked.
TEST(IdleWait, SleepsNoLaterThanAComponentAskedToBeRun) {
  struct Case {
    float timeScale;
    bool askToWake;
  };
  for (const Case c : {Case{1.0f, true}, Case{0.5f, true}, Case{1.0f, false}}) {
    test::SteppedScene world;
    Delay& delay = world.scene().Create({.name = "Order"}).AddComponent<Delay>();
    delay.askToWake = c.askToWake;
    Time::SetTimeScale(c.timeScale);
    const double wall = WallSecondsUntilDone(world, delay);
    Time::SetTimeScale(1);
    const double due = delay.seconds / c.timeScale;
    const std::string what = "scale " + std::to_string(c.timeScale) + (c.askToWake ? ", asking" : ", not asking");
    ASSERT_TRUE(delay.done) << what;
    EXPECT_GE(wall, due - 1e-4) << what;
    if (c.askToWake)
      EXPECT_LE(wall, due + 2.5 / 60) << what << ": done one paced frame after its moment at most";
    else
      EXPECT_GT(wall, due + 0.1) << what << ": the fixture sees the lateness";
  }

  test::SteppedScene world;
  world.scene().Create({.name = "Order"}).AddComponent<Delay>();
  Time::SetTimeScale(0);
  world.Step(1);
  EXPECT_EQ(world.scene().SecondsToNextWake(), std::numeric_limits<double>::infinity())
      << "no game time passes while the scale is 0: nothing to wake for";
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace jb
