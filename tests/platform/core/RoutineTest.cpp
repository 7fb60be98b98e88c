// Routines: steps over frames, waits in game time and real time, nesting, and stopping with the owner.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// An empty component, needed because a routine is started on a component and stops along with it.
class Host : public ComponentOf<Host> {};

// Each tick is written before its wait, so n ticks take n waits and the routine ends one second
// after its last tick. The vector is held by reference across the waits and must exist for as long
// as the routine can still resume.
Routine CountGameSeconds(std::vector<int>& ticks, int n) {
  for (int i = 0; i < n; ++i) {
    ticks.push_back(i);
    co_await WaitForSeconds(1.0f);
  }
}

Routine CountRealSeconds(std::vector<int>& ticks, int n) {
  for (int i = 0; i < n; ++i) {
    ticks.push_back(i);
    co_await WaitForSecondsRealtime(1.0f);
  }
}

TEST(Routine, RunsToItsFirstWaitAtOnceThenOnTime) {
  test::SteppedScene world;
  Host& host = world.scene().Create({.name = "Host"}).AddComponent<Host>();
  std::vector<int> ticks;
  host.StartRoutine(CountGameSeconds(ticks, 3));
  EXPECT_EQ(ticks, (std::vector<int>{0}));
  world.Step(59);  // 0.983 s
  EXPECT_EQ(ticks.size(), 1u);
  // 61 frames make about 1.017 s. Going one frame past the full second keeps the check clear of
  // rounding at exactly 60 frames.
  world.Step(2);
  EXPECT_EQ(ticks.size(), 2u);
  // Five seconds cover the third tick at about 2 s and also the last wait, which ends at about 3
  // s; only then is the routine finished.
  world.RunFor(5);
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(world.scene().routineCount(), 0u) << "a finished routine is gone";
}

TEST(Routine, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsRun) {
  test::SteppedScene world;
  Host& host = world.scene().Create({.name = "Host"}).AddComponent<Host>();
  std::vector<int> game, real;
  host.StartRoutine(CountGameSeconds(game, 5));
  host.StartRoutine(CountRealSeconds(real, 5));
  Time::SetTimeScale(0);
  // Real time ticks at 0, 1, 2 and 3 s, which makes four. The extra 0.05 s keeps the last tick off
  // the edge, while game time has only the tick written at the start.
  world.RunFor(3.05);
  EXPECT_EQ(game.size(), 1u);
  EXPECT_EQ(real.size(), 4u);
  Time::SetTimeScale(1);
  world.RunFor(1.05);
  // The game wait kept its full second through the pause, so 1.05 s at normal speed brings exactly
  // one more tick.
  EXPECT_EQ(game.size(), 2u);
}

Routine Inner(std::vector<int>& order) {
  order.push_back(1);
  co_await NextFrame{};
  order.push_back(2);
}

// The numbers pushed are the expected order of execution across both routines. The 1 is already
// there when StartRoutine returns, because awaiting the inner routine runs it straight on to its
// own first wait.
Routine Outer(std::vector<int>& order) {
  order.push_back(0);
  co_await Inner(order);
  order.push_back(3);
  co_await EndOfFrame{};
  order.push_back(4);
}

TEST(Routine, AwaitingARoutineRunsItToItsEndFirst) {
  test::SteppedScene world;
  Host& host = world.scene().Create({.name = "Host"}).AddComponent<Host>();
  std::vector<int> order;
  host.StartRoutine(Outer(order));
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  world.Step();
  // Frame 1: the inner routine resumes and ends, the outer goes on to its end-of-frame wait and past it.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

TEST(Routine, StopsWhenItsOwnerIsDeactivatedOrDestroyed) {
  test::SteppedScene world;
  GameObject& a = world.scene().Create({.name = "A"});
  GameObject& b = world.scene().Create({.name = "B"});
  int stepsA = 0, stepsB = 0;
  a.AddComponent<Host>().StartRoutine(Forever(stepsA));
  b.AddComponent<Host>().StartRoutine(Forever(stepsB));
  world.Step(3);
  // One step when the routine is started and one in each of the three frames.
  EXPECT_EQ(stepsA, 4);
  a.SetActive(false);
  a.SetActive(true);  // showing again does not bring the routine back
  world.scene().Destroy(b);
  world.Step(3);
  EXPECT_EQ(stepsA, 4);
  // Destroy only queues the object, yet its routine gets no further step in the frame that
  // destroys it.
  EXPECT_EQ(stepsB, 4);
  EXPECT_EQ(world.scene().routineCount(), 0u);
}

class SelfStopper : public ComponentOf<SelfStopper> {
 public:
  int steps = 0;
  Routine Run() {
    for (;;) {
      ++steps;
      // The coroutine is still executing during this call and goes on to the co_await below, so
      // its frame must not be freed until it has suspended there.
      if (steps == 3) StopAllRoutines();  // stopping itself from inside must be safe
      co_await NextFrame{};
    }
  }
};

TEST(Routine, ARoutineCanStopItselfFromInside) {
  test::SteppedScene world;
  auto& s = world.scene().Create({.name = "S"}).AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  world.Step(5);
  // The start gives step 1 and the first two frames give 2 and 3; the remaining three frames add
  // nothing.
  EXPECT_EQ(s.steps, 3);
  EXPECT_EQ(world.scene().routineCount(), 0u);
}

TEST(Routine, StartingOnAnInactiveOwnerDoesNotRun) {
  test::SteppedScene world;
  Host& host = world.scene().Create({.name = "Off", .active = false}).AddComponent<Host>();
  int steps = 0;
  LogCapture log;
  // The answer 0 stands for no routine started. Forever(steps) is evaluated before StartRoutine is
  // entered, so a count still at 0 also shows that a routine runs nothing until it is started.
  EXPECT_EQ(host.StartRoutine(Forever(steps)), 0u);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

Routine WaitOnce(int kind, float seconds) {
  if (kind == 0) co_await WaitForSeconds(seconds);
  if (kind == 1) co_await WaitForSecondsRealtime(seconds);
  if (kind == 2) co_await NextFrame{};
}

// What a window that sleeps while nothing moves asks: how long until a routine is due.
TEST(Routine, TheSceneTellsHowLongUntilTheNextIsDue) {
  struct Case {
    const char* what;
    int kind;  // 0 game seconds, 1 real seconds, 2 next frame
    float seconds, timeScale;
    double expected;
  };
  const double never = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"game time", 0, 2, 1, 2},
      {"game time at half speed", 0, 2, 0.5f, 4},
      {"game time held", 0, 2, 0, never},
      {"real time, held game time", 1, 1.5f, 0, 1.5},
      {"the next frame", 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    test::SteppedScene world;
    Host& host = world.scene().Create({.name = "Host"}).AddComponent<Host>();
    EXPECT_EQ(world.scene().SecondsToNextRoutine(), never) << "no routine";
    Time::SetTimeScale(c.timeScale);
    host.StartRoutine(WaitOnce(c.kind, c.seconds));
    const double due = world.scene().SecondsToNextRoutine();
    if (c.expected == never) {
      EXPECT_EQ(due, never) << c.what;
    } else {
      EXPECT_NEAR(due, c.expected, 1e-4) << c.what;
    }
    Time::SetTimeScale(1);
    world.RunFor(0.5);
    if (c.kind < 2) {
      EXPECT_NEAR(world.scene().SecondsToNextRoutine(), c.seconds - 0.5, 0.02) << c.what;
    }
    world.RunFor(c.seconds);
    EXPECT_EQ(world.scene().SecondsToNextRoutine(), never) << c.what << ": done";
  }
}

}  // namespace
}  // namespace jb
