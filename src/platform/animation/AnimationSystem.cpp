#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace jb {

namespace {
// Animators shown by events of animators shown by events ...: a chain this deep waits for the next frame.
constexpr int kMaxRounds = 4;
}

AnimationSystem::AnimationSystem(Scene& scene) : scene_(scene) {}

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimationSystem::Animate() {
  if (scene_.isTearingDown()) return;
  ++pass_;
  const float gameDelta = Time::deltaTime();
  const float realDelta = Time::unscaledDeltaTime();
  std::vector<Ref<Animator>> round;
  for (int r = 0; r < kMaxRounds; ++r) {
    // A copy: callbacks add and remove animators while this round runs.
    round.clear();
    for (Animator* a : animators_)
      if (a->animatedPass_ != pass_) round.emplace_back(a);
    if (round.empty()) break;
    for (const Ref<Animator>& ref : round) {
      Animator* a = ref.get();
      if (!a || a->animatedPass_ == pass_ || !a->isActiveAndEnabled()) continue;
      a->animatedPass_ = pass_;
      a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDelta : gameDelta);
    }
  }
}

bool AnimationSystem::AtRest() const {
  const float scale = Time::timeScale();
  for (const Animator* a : animators_)
    if (a->isActiveAndEnabled() && !a->AtRest(scale)) return false;
  return true;
}

}  // namespace jb
