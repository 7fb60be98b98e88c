#pragma once
// Animator: plays an AnimatorController on its object and the objects below it.
//
//   auto& animator = panel.AddComponent<Animator>();
//   animator.controller = popupController;           // shared, built once in the scene builder
//   animator.updateMode = AnimatorUpdateMode::UnscaledTime;  // UI: runs on while popups hold game time at 0
//   animator.BindEvent("Finished", *this, &Popup::OnShown);
//   animator.SetTrigger("Show");
//
// Each frame (after routines, before LateUpdate) the AnimationSystem takes at most one transition, advances the
// state's time, fires the events passed and writes the clip's values to the targets. Enabling the animator
// (showing its object) starts the default state at time 0 and clears every trigger. A trigger stays set until a
// transition takes it or ResetTrigger clears it. In game time the animator stands still while the time scale
// is 0: no transition, no time, no event.
//
// Events fire once each when the state's time passes their moment, in time order, those at 0 when the state
// begins; a long frame fires each at most once per pass of a looping clip (a frame longer than the whole clip
// fires each once). An event nobody bound is ignored (noted once per name in the debug log).
//
// Copies made by Instantiate keep the controller, the settings and the bindings made with BindEvent(name,
// target, method) — with the target mapped to its copy when it is part of the copied tree — and start afresh.
// Bindings made with a bare std::function are not copied: a function may hold pointers into the original that
// nobody can map. A component that binds that way does it in its own Awake, which runs for every copy too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace jb {

enum class AnimatorUpdateMode {
  GameTime,      // Time::deltaTime: stands still at time scale 0
  UnscaledTime,  // Time::unscaledDeltaTime: runs on whatever the time scale
};

class Animator : public ComponentOf<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);  // settings and target bindings only; the copy starts afresh

  std::shared_ptr<AnimatorController> controller;  // replacing it restarts the animator in its default state
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::GameTime;
  float speed = 1;  // multiplies every state's speed

  // Sets a trigger until a transition consumes it; a name the controller does not know is noted in the debug log.
  void SetTrigger(std::string_view triggerName);
  void ResetTrigger(std::string_view triggerName);
  bool IsTriggerSet(std::string_view triggerName) const;

  // Cuts to a state at a normalised time (0 to 1 of its clip); its events from there on fire.
  void Play(std::string_view stateName, float normalisedTime = 0);
  // Blends from the values playing now into the state, starting it at 0, over a duration normalised to the
  // current state's clip; 0 cuts like Play.
  void CrossFade(std::string_view stateName, float normalisedDuration);

  // The state playing; during a cross-fade, the one faded into. Empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const;
  // Time of the current state over its duration: 1 when played once; it goes on counting past 1 (passes of a loop).
  float normalisedTime() const;
  bool isInTransition() const { return fading_; }
  // True when nothing this animator does changes until someone sets a trigger or plays a state: its clip has
  // ended and does not loop, no fade is running, and no transition waits only for time or for a trigger already
  // set. An animator on game time is at rest while the time scale is 0.
  bool AtRest(float timeScale) const;

  // Calls `action` when an event of this name fires; several actions per name run in the order bound.
  void BindEvent(std::string_view eventName, std::function<void()> action);
  // Calls target.method(); skipped once the target is destroyed. Replaces an earlier binding of this name to
  // the same target, so binding again in Awake never doubles it.
  template <class T> void BindEvent(std::string_view eventName, T& target, void (T::*method)()) {
    BindTarget(eventName, target, [method](Component& c) { (static_cast<T&>(c).*method)(); });
  }
  // Removes every binding of this name.
  void UnbindEvent(std::string_view eventName);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  friend class AnimationSystem;

  struct Playing {
    const AnimatorState* state = nullptr;
    double time = 0;          // seconds of the state's clip time, not wrapped
    double timeBefore = 0;    // before the last advance; exit times of loops look for a crossing
    bool startEvents = true;  // events at the start moment are still owed
  };
  struct Binding {
    std::string name;
    std::function<void()> action;
    Ref<Component> target;
    std::function<void(Component&)> method;
  };
  struct FadeStartValue {
    std::string path;
    Property property;
    AnimationValue value;
  };

  // Called by the AnimationSystem once per frame with the frame's time (scaled or not, per updateMode).
  void Tick(float deltaTime);
  void Restart();
  void EvaluateTransitions();
  bool ExitTimeReached(const AnimatorTransition& t) const;
  void TakeTransition(const AnimatorState& target, float normalisedDuration);
  void Begin(Playing& p, const AnimatorState& state, float normalisedTime);
  bool FireEvents(Playing& p, double from, double to);
  void FireEvent(const std::string& eventName);
  void ApplyPose();
  void ApplyValue(const std::string& path, Property property, const AnimationValue& value);
  GameObject* FindTarget(const std::string& path) const;
  const AnimationValue* FadeStart(const std::string& path, Property property) const;
  void BindTarget(std::string_view eventName, Component& target, std::function<void(Component&)> method);
  bool FirstTime(std::string key);

  std::shared_ptr<AnimatorController> running_;  // the controller the state pointers below belong to
  Playing current_;
  Playing previous_;  // the state faded out of, while fading_
  bool fading_ = false;
  double fadeDone_ = 0, fadeTotal_ = 0;  // seconds of animator time
  std::vector<FadeStartValue> fadeStart_;
  std::vector<std::string> triggers_;
  std::vector<Binding> bindings_;
  std::vector<std::string> noted_;  // messages given once
  uint64_t generation_ = 0;         // grows whenever a state begins; events of an abandoned pass stop
  uint64_t animatedPass_ = 0;       // the AnimationSystem's pass that last ticked this animator
};

}  // namespace jb
