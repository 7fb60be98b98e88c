/*
 * Builds and queries the graph an Animator runs: states and transitions sit in two deques, linked
 * by name alone. The building calls return a reference to the stored element, so chained settings
 * write straight into the controller. Names are looked up only when asked for, which lets a
 * transition or the default state be given before the states it names.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace jb {

AnimatorTransition& AnimatorTransition::OnTrigger(std::string_view name) {
  trigger = std::string(name);
  return *this;
}

AnimatorTransition& AnimatorTransition::AtExitTime(float normalisedTime) {
  hasExitTime = true;
  // Only the lower end is clamped: -0.5 becomes 0, while 2.5 stays and means halfway through a
  // loop's third pass.
  exitTime = std::max(normalisedTime, 0.0f);
  return *this;
}

AnimatorTransition& AnimatorTransition::WithDuration(float normalisedDuration) {
  duration = std::max(normalisedDuration, 0.0f);
  return *this;
}

AnimatorTransition& AnimatorTransition::AllowTransitionToSelf(bool value) {
  canTransitionToSelf = value;
  return *this;
}

AnimatorState& AnimatorController::State(std::string_view name, std::shared_ptr<AnimationClip> clip, float speed) {
  for (auto& s : states_)
    if (s.name == name) {
      Log::Warning("animator controller: state '", name, "' added twice; the later clip is kept");
      // Overwriting in place keeps the state's address and its position, so pointers to it hold
      // and a first state remains the fallback default.
      s.clip = std::move(clip);
      s.speed = speed;
      return s;
    }
  return states_.emplace_back(AnimatorState{.name = std::string(name), .clip = std::move(clip), .speed = speed});
}

AnimatorTransition& AnimatorController::Transition(std::string_view from, std::string_view to) {
  AnimatorTransition& t = transitions_.emplace_back();
  t.from = std::string(from);
  t.to = std::string(to);
  return t;
}

AnimatorTransition& AnimatorController::AnyStateTransition(std::string_view to) {
  AnimatorTransition& t = transitions_.emplace_back();
  t.to = std::string(to);
  t.fromAnyState = true;
  return t;
}

AnimatorController& AnimatorController::Trigger(std::string_view name) {
  // A name some transition already uses counts as known, so it isn't stored again here.
  if (!HasTrigger(name)) triggers_.emplace_back(name);
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
  defaultState_ = std::string(name);
  return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::defaultState() const {
  // Resolved on each call, so a state added after SetDefaultState is still found.
  if (!defaultState_.empty()) {
    if (const AnimatorState* s = FindState(defaultState_)) return s;
  }
  return states_.empty() ? nullptr : &states_.front();
}

bool AnimatorController::HasTrigger(std::string_view name) const {
  if (std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end()) return true;
  return std::any_of(transitions_.begin(), transitions_.end(), [&](const AnimatorTransition& t) { return t.trigger == name; });
}

}  // namespace jb
