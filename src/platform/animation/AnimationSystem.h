#pragma once
// AnimationSystem: runs every enabled Animator of the scene once a frame, after routines and before LateUpdate.
// Reached with scene.System<AnimationSystem>(); animators join it when enabled and leave when disabled.
//
// Event callbacks may destroy, hide or show objects and set triggers anywhere: the system walks a copy of its
// list, skips animators that are gone or hidden by then, and also runs, in the same frame, animators that an
// event has just shown, so that nothing is drawn in a pose its animator has not set.

#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace jb {

class Animator;

class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene);

  // Ticks every enabled animator once with its frame time (scaled or not), then those its events enabled.
  void Animate() override;

  // Called by Animator when enabled and disabled; adding twice keeps one entry.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t animatorCount() const { return animators_.size(); }
  // Whether every enabled animator is at rest (Animator::AtRest) at the present time scale.
  bool AtRest() const;

 private:
  Scene& scene_;
  std::vector<Animator*> animators_;
  uint64_t pass_ = 0;
};

}  // namespace jb
