#pragma once
// Frame time as the game reads it. Written only by the scene's frame loop; process-wide, like the clock.

#include <cstdint>

namespace jb {

class Clock;

class Time {
 public:
  static float deltaTime();          // scaled; the fixed step inside a fixed step
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static constexpr float fixedDeltaTime() { return 0.02f; }
  static float realtimeSinceStartup();  // seconds of the clock, unaffected by the time scale
  static double time();                 // scaled seconds since the scene's clock started
  static double unscaledTime();
  static int64_t frameCount();
  static int64_t fixedStepCount();
  // Local wall-clock time as seconds since 1970-01-01 in the local time zone (UTC plus the zone's offset).
  static double LocalUnixNow();
  static double UtcUnixNow();

  // The frame loop's side.
  static void Bind(const Clock* clock);
  static const Clock* clock();
  static void Reset();
  static void BeginFrame();
  static void EnterFixedStep(int64_t step);
  static void LeaveFixedStep();
  static void AdvanceFrameCount();

  // The whole of frame time but the clock, so a recording begun mid-sitting (at a return to the menu) can start
  // its replay where the game's time stood: the fixed steps fall on the same frames from there on.
  struct State {
    float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0;
    double lastReal = 0, scaledTime = 0, unscaledTime = 0;
    int64_t frames = 0, fixedSteps = 0;
  };
  static State Snapshot();
  // Between frames only; the bound clock stays.
  static void Restore(const State& state);
};

}  // namespace jb
