#include "app/IdleWait.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Scene.h"
#include "platform/device/Platform.h"

namespace jb {

double IdleWait::AfterFrame(const Scene& scene, bool drawn) {
  const double routine = scene.SecondsToNextWake();
  const AnimationSystem* animation = scene.FindSystem<AnimationSystem>();
  const bool still = !drawn && routine > 0 && (!animation || animation->AtRest());
  quietFrames_ = still ? quietFrames_ + 1 : 0;
  if (quietFrames_ < quietFramesBeforeSleep) return 0;
  return std::min(routine, maximumSleep);
}

void WaitAfterFrame(double seconds) {
  if (seconds <= 0) {
    Platform::PaceFrame();
    return;
  }
  Platform::WaitForEvents(static_cast<int>(std::ceil(seconds * 1000.0)));
}

}  // namespace jb
