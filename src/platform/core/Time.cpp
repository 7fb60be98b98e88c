#include "platform/core/Time.h"

#include <algorithm>
#include <ctime>

#include "platform/core/Clock.h"

namespace jb {
namespace {
struct TimeState {
  const Clock* clock = nullptr;
  float timeScale = 1;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double lastReal = 0;
  double scaledTime = 0;
  double unscaledTime = 0;
  int64_t frames = 0;
  int64_t fixedSteps = 0;
  bool inFixedStep = false;
};
TimeState gTime;
// A long stall (a breakpoint, a dragged window) must not become a huge physics catch-up.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
}  // namespace

float Time::deltaTime() { return gTime.inFixedStep ? fixedDeltaTime() : gTime.deltaTime; }
float Time::unscaledDeltaTime() { return gTime.unscaledDeltaTime; }
float Time::timeScale() { return gTime.timeScale; }
void Time::SetTimeScale(float scale) { gTime.timeScale = std::max(0.0f, scale); }
float Time::realtimeSinceStartup() { return gTime.clock ? static_cast<float>(gTime.clock->Seconds()) : 0.0f; }
// Multiplied out from the step number, so rounding does not pile up: step 50 reads about 1 second.
double Time::time() { return gTime.inFixedStep ? static_cast<double>(gTime.fixedSteps) * fixedDeltaTime() : gTime.scaledTime; }
double Time::unscaledTime() { return gTime.unscaledTime; }
int64_t Time::frameCount() { return gTime.frames; }
int64_t Time::fixedStepCount() { return gTime.fixedSteps; }

double Time::UtcUnixNow() { return gTime.clock ? gTime.clock->UnixNow() : SteppedClock::SystemUnixNow(); }

double Time::LocalUnixNow() {
  const double utc = UtcUnixNow();
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  localtime_r(&t, &local);
  return utc + static_cast<double>(local.tm_gmtoff);
}

void Time::Bind(const Clock* clock) {
  gTime.clock = clock;
  // Time before the binding must not count towards the first frame's delta.
  gTime.lastReal = clock ? clock->Seconds() : 0;
}
const Clock* Time::clock() { return gTime.clock; }

void Time::Reset() {
  const Clock* clock = gTime.clock;
  gTime = TimeState{};
  Bind(clock);
}

void Time::BeginFrame() {
  const double now = gTime.clock ? gTime.clock->Seconds() : gTime.lastReal;
  // A clock that reads earlier than before gives 0, not a negative delta.
  const double real = std::max(0.0, now - gTime.lastReal);
  gTime.lastReal = now;
  // After a 2 s stall the frame counts as 1/3 s. lastReal has already moved to now, so the rest is
  // dropped, not caught up later.
  gTime.unscaledDeltaTime = std::min(static_cast<float>(real), kMaximumDeltaTime);
  gTime.deltaTime = gTime.unscaledDeltaTime * gTime.timeScale;
  gTime.unscaledTime += gTime.unscaledDeltaTime;
  gTime.scaledTime += gTime.deltaTime;
}

void Time::EnterFixedStep(int64_t step) {
  gTime.fixedSteps = step;
  gTime.inFixedStep = true;
}
void Time::LeaveFixedStep() { gTime.inFixedStep = false; }
void Time::AdvanceFrameCount() { gTime.frames++; }

Time::State Time::Snapshot() {
  return {.timeScale = gTime.timeScale,
          .deltaTime = gTime.deltaTime,
          .unscaledDeltaTime = gTime.unscaledDeltaTime,
          .lastReal = gTime.lastReal,
          .scaledTime = gTime.scaledTime,
          .unscaledTime = gTime.unscaledTime,
          .frames = gTime.frames,
          .fixedSteps = gTime.fixedSteps};
}

void Time::Restore(const State& state) {
  gTime.timeScale = std::max(0.0f, state.timeScale);
  gTime.deltaTime = state.deltaTime;
  gTime.unscaledDeltaTime = state.unscaledDeltaTime;
  gTime.lastReal = state.lastReal;
  gTime.scaledTime = state.scaledTime;
  gTime.unscaledTime = state.unscaledTime;
  gTime.frames = state.frames;
  gTime.fixedSteps = state.fixedSteps;
  gTime.inFixedStep = false;
}

}  // namespace jb
