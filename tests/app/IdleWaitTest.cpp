// IdleWait: a window sleeps only after a few frames in a row where nothing was drawn, no animator moves and no
// routine is due, and then never past the next routine's moment.

#include "app/IdleWait.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

class Host : public ComponentOf<Host> {};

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

}  // namespace
}  // namespace jb
