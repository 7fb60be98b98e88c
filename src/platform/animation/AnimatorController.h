#pragma once
// AnimatorController: the state machine an Animator runs, built in C++ and shared by every animator that
// uses it (copies made by Instantiate included).
//
//   auto c = std::make_shared<AnimatorController>();
//   c->State("Hidden", hiddenClip);                       // the first state is the default one
//   c->State("Show", showClip);
//   c->State("Idle", idleClip);
//   c->Transition("Hidden", "Show").OnTrigger("Show");
//   c->Transition("Show", "Idle").AtExitTime(1.0f);       // when Show has played once
//   c->AnyStateTransition("Hidden").OnTrigger("Hide").WithDuration(0.2f);
//
// A transition fires on its trigger (which it then consumes), on its exit time, or on both together (the
// trigger is waited for from the exit time on). Any-state transitions are tried first, then those of the state
// playing, each group in the order added; one transition at most is taken per frame.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace jb {

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be null: an empty state that lasts one second and animates nothing
  float speed = 1;

  float duration() const { return clip ? clip->duration() : 1.0f; }
  bool loops() const { return clip && clip->loop; }
};

struct AnimatorTransition {
  std::string from;  // empty for an any-state transition
  std::string to;
  bool fromAnyState = false;
  std::string trigger;   // empty: no trigger condition
  bool hasExitTime = false;
  float exitTime = 1;    // normalised time of the source state
  float duration = 0;    // normalised to the source state's duration; 0 cuts
  bool canTransitionToSelf = false;  // any-state only: re-enter the state already playing

  AnimatorTransition& OnTrigger(std::string_view name);
  // On a looping state an exit time below 1 is met once in each pass; otherwise once the time has passed it.
  AnimatorTransition& AtExitTime(float normalisedTime);
  AnimatorTransition& WithDuration(float normalisedDuration);
  AnimatorTransition& AllowTransitionToSelf(bool value = true);
  // A transition with neither a trigger nor an exit time would fire every frame; such a one is never taken.
  bool hasCondition() const { return !trigger.empty() || hasExitTime; }
};

class AnimatorController {
 public:
  // Adds a state; a second state of the same name replaces the first's clip and speed. References stay valid.
  AnimatorState& State(std::string_view name, std::shared_ptr<AnimationClip> clip, float speed = 1);
  AnimatorTransition& Transition(std::string_view from, std::string_view to);
  AnimatorTransition& AnyStateTransition(std::string_view to);
  // Declares a trigger no transition names yet (any trigger a transition names is known already).
  AnimatorController& Trigger(std::string_view name);
  // The state an animator starts in when enabled; the first state added unless set.
  AnimatorController& SetDefaultState(std::string_view name);

  // The state of this name, or null.
  const AnimatorState* FindState(std::string_view name) const;
  // The state set as default, else the first one added (also when the default's name matches none); null if empty.
  const AnimatorState* defaultState() const;
  // Whether the trigger was declared or is named by a transition.
  bool HasTrigger(std::string_view name) const;
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

 private:
  std::deque<AnimatorState> states_;  // deques: references handed out while building stay good
  std::deque<AnimatorTransition> transitions_;
  std::vector<std::string> triggers_;
  std::string defaultState_;
};

}  // namespace jb
