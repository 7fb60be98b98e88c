#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTargets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace jb {

namespace {
// Slack for the lap arithmetic of looping clips, so a time that lands on a lap's end counts once.
constexpr double kLapSlack = 1e-7;

// currentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}
}  // namespace

// Copies the settings and the bindings that have a target, but no playback, triggers or plain
// actions. An action may have captured the original's objects, and nothing here could redirect
// those captures.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), controller(other.controller), updateMode(other.updateMode), speed(other.speed) {
  for (const Binding& b : other.bindings_)
    if (b.method) bindings_.push_back(b);
}

// ---------------------------------------------------------------------------------------------------------
// Triggers, Play, CrossFade

void Animator::SetTrigger(std::string_view trigger) {
  if (controller && !controller->HasTrigger(trigger) && FirstTime("trigger:" + std::string(trigger)))
    Log::Debug("animator on '", gameObject().name, "': its controller has no trigger '", trigger, "'");
  // Held at most once, so setting a trigger twice before it is used causes one transition. It is
  // kept even when the controller does not know it.
  if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, trigger); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Play(std::string_view stateName, float normalisedTime) {
  // Restart must come before the new state begins; otherwise the next Tick would notice the
  // changed controller and throw this Play away.
  if (controller != running_) Restart();
  const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
  if (!state) {
    Log::Warning("animator on '", gameObject().name, "': Play of unknown state '", stateName, "'");
    return;
  }
  fading_ = false;
  Begin(current_, *state, normalisedTime);
}

void Animator::CrossFade(std::string_view stateName, float normalisedDuration) {
  if (controller != running_) Restart();
  const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
  if (!state) {
    Log::Warning("animator on '", gameObject().name, "': CrossFade to unknown state '", stateName, "'");
    return;
  }
  TakeTransition(*state, normalisedDuration);
}

const std::string& Animator::currentStateName() const {
  return current_.state ? current_.state->name : EmptyName();
}

bool Animator::IsInState(std::string_view stateName) const {
  return current_.state && current_.state->name == stateName;
}

float Animator::normalisedTime() const {
  if (!current_.state) return 0;
  // Not wrapped for loops: 2.5 means halfway through the third pass.
  return static_cast<float>(current_.time / current_.state->duration());
}

// ---------------------------------------------------------------------------------------------------------
// Event bindings

void Animator::BindEvent(std::string_view eventName, std::function<void()> action) {
  // FireEvent calls the action of a binding without a method unchecked, and calling an empty
  // std::function throws.
  if (!action) return;
  bindings_.push_back(Binding{.name = std::string(eventName), .action = std::move(action), .target = {}, .method = {}});
}

void Animator::BindTarget(std::string_view eventName, Component& target, std::function<void(Component&)> method) {
  // The same event and target keep a single binding, so binding again does not call the target
  // twice.
  for (Binding& b : bindings_)
    if (b.method && b.name == eventName && b.target.get() == &target) {
      b.method = std::move(method);
      return;
    }
  bindings_.push_back(Binding{.name = std::string(eventName), .action = {}, .target = &target, .method = std::move(method)});
}

void Animator::UnbindEvent(std::string_view eventName) {
  std::erase_if(bindings_, [&](const Binding& b) { return b.name == eventName; });
}

// The copied bindings still name the original's targets; each is handed to the map to be
// redirected.
void Animator::OnCloned(const CloneMap& map) {
  for (Binding& b : bindings_)
    if (b.method) map.Remap(b.target);
}

// ---------------------------------------------------------------------------------------------------------
// Life

void Animator::OnEnable() {
  // Each enabling starts over at the default state and drops triggers set while the animator was
  // hidden.
  Restart();
  scene().System<AnimationSystem>().Add(*this);
  // Shown with its first pose at once, so that nothing is drawn before the animator has run.
  ApplyPose();
}

void Animator::OnDisable() {
  if (auto* system = scene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

void Animator::OnDestroy() {
  // Removing twice does no harm: the second call finds nothing to erase.
  if (auto* system = scene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

void Animator::Restart() {
  running_ = controller;
  triggers_.clear();
  fading_ = false;
  fadeStart_.clear();
  previous_ = {};
  current_ = {};
  // Raised here too, because a controller without states never reaches Begin, yet event loops
  // already running must still stop.
  ++generation_;
  if (!running_) return;
  const AnimatorState* start = running_->defaultState();
  if (!start) {
    if (FirstTime("no-states")) Log::Warning("animator on '", gameObject().name, "': its controller has no state");
    return;
  }
  Begin(current_, *start, 0);
}

// Sets both times to the start, so no stretch counts as played yet. startEvents makes the next
// FireEvents include events lying exactly on the start. Half of a 2 s state starts at 1 s.
void Animator::Begin(Playing& p, const AnimatorState& state, float normalisedTime) {
  p.state = &state;
  p.time = static_cast<double>(normalisedTime) * state.duration();
  p.timeBefore = p.time;
  p.startEvents = true;
  ++generation_;
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void Animator::Tick(float deltaTime) {
  if (controller != running_) Restart();
  if (!current_.state) return;
  // With no time passed, as in a pause, no transition is taken and no event fires, but the pose is
  // still written.
  if (deltaTime > 0) {
    const Ref<Animator> self(this);
    // Runs before the times advance, so a state entered now already receives this frame's step.
    EvaluateTransitions();
    // Read after the transitions, since taking one raises the counter; from here on a change can
    // only come from an event.
    const uint64_t generation = generation_;
    const double step = static_cast<double>(deltaTime) * speed;
    current_.timeBefore = current_.time;
    current_.time += step * current_.state->speed;
    if (fading_) {
      previous_.timeBefore = previous_.time;
      previous_.time += step * previous_.state->speed;
      // Counts in the animator's time without the state's own speed, which fadeTotal_ has already
      // been divided by.
      fadeDone_ += step;
    }
    // The state faded out of fires first: its moments belong to what was playing before.
    if (!fading_ || FireEvents(previous_, previous_.timeBefore, previous_.time))
      if (self && generation == generation_) FireEvents(current_, current_.timeBefore, current_.time);
    // An event may have destroyed, hidden or restarted this animator: what it left is what counts.
    if (!self || !isActiveAndEnabled()) return;
  }
  ApplyPose();
  // Ended only after the pose was written with full weight. Ending earlier would leave values
  // animated only by the old state short of their resting place.
  if (fading_ && fadeDone_ >= fadeTotal_) {
    fading_ = false;
    previous_ = {};
    fadeStart_.clear();
  }
}

void Animator::EvaluateTransitions() {
  const std::string& from = current_.state->name;
  auto usable = [&](const AnimatorTransition& t) -> const AnimatorState* {
    if (!t.hasCondition()) {
      if (FirstTime("no-condition:" + t.from + ">" + t.to))
        Log::Warning("animator on '", gameObject().name, "': transition to '", t.to,
                     "' has neither a trigger nor an exit time and is never taken");
      return nullptr;
    }
    const AnimatorState* target = running_->FindState(t.to);
    if (!target) {
      if (FirstTime("no-state:" + t.to))
        Log::Warning("animator on '", gameObject().name, "': transition to unknown state '", t.to, "'");
      return nullptr;
    }
    // An any-state transition would also match while its target is playing. Refused here, it
    // leaves its trigger set.
    if (t.fromAnyState && target == current_.state && !t.canTransitionToSelf) return nullptr;
    // When a transition has both a trigger and an exit time, both must be met.
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return nullptr;
    if (t.hasExitTime && !ExitTimeReached(t)) return nullptr;
    return target;
  };
  // The first pass looks at transitions from any state, the second at those from the current one;
  // within a pass the first usable in listed order wins.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : running_->transitions()) {
      if (pass == 0 ? !t.fromAnyState : (t.fromAnyState || t.from != from)) continue;
      if (const AnimatorState* target = usable(t)) {
        // Only the trigger of the transition taken is used up; others stay set for later frames.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        TakeTransition(*target, t.duration);
        return;
      }
    }
}

bool Animator::AtRest(float timeScale) const {
  if (controller != running_) return false;  // restarts at its next tick
  if (!current_.state) return true;
  if (updateMode == AnimatorUpdateMode::GameTime && timeScale <= 0) return true;
  if (speed * current_.state->speed == 0) return !fading_;
  if (fading_ || current_.startEvents || current_.state->loops()) return false;
  if (current_.time < current_.state->duration()) return false;
  for (const AnimatorTransition& t : running_->transitions()) {
    if (!t.hasCondition() || !(t.fromAnyState || t.from == current_.state->name)) continue;
    const AnimatorState* target = running_->FindState(t.to);
    if (!target || (t.fromAnyState && target == current_.state && !t.canTransitionToSelf)) continue;
    if (t.trigger.empty() || IsTriggerSet(t.trigger)) return false;  // taken once its time comes, or at once
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  // A state begun by Play or CrossFade since the last frame has not run yet: its start moment is still owed.
  if (current_.startEvents) return false;
  const double d = current_.state->duration();
  const double now = current_.time / d;
  // Total running time decides here, so an exit time of 1.5 on a loop is met halfway through the
  // second pass.
  if (!current_.state->loops() || t.exitTime >= 1) return now >= t.exitTime;
  // Within each pass of a loop: met in the frame that crossed the exit time (or at the very start for 0).
  const double before = current_.timeBefore / d;
  // The times still describe the previous frame's step. For exit time 0.8, going from 1.7 to 1.9
  // gives floor(0.9) = 0 and floor(1.1) = 1: met. From 1.9 to 2.1 both give 1: not met again.
  return std::floor(now - t.exitTime + kLapSlack) > std::floor(before - t.exitTime + kLapSlack);
}

void Animator::TakeTransition(const AnimatorState& target, float normalisedDuration) {
  // Without a duration, or with nothing to fade from, the change is an immediate cut.
  if (normalisedDuration <= 0 || !current_.state) {
    fading_ = false;
    fadeStart_.clear();
    Begin(current_, target, 0);
    return;
  }
  // Where every animated value stands now, for the values only one side of the fade animates.
  fadeStart_.clear();
  // Reads the objects themselves, so a fade that interrupts another records the mix on show. A
  // track both clips share is recorded once; a value that cannot be read gets no entry, and
  // ApplyPose then does without one.
  auto remember = [&](const AnimationClip* clip) {
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks()) {
      if (FadeStart(track.path(), track.property())) continue;
      GameObject* object = FindTarget(track.path());
      AnimationValue now;
      if (object && AnimationTargets::Read(*object, track.property(), now))
        fadeStart_.push_back({track.path(), track.property(), now});
    }
  };
  remember(current_.state->clip.get());
  remember(target.clip.get());
  // A stopped or reversed state would give a zero or negative fade time, so it counts as speed 1.
  const float sourceSpeed = current_.state->speed > 0 ? current_.state->speed : 1.0f;
  // The old state carries on from its present time, including start events not yet fired. A fade
  // already running loses its older side.
  previous_ = current_;
  // The duration is a fraction of the state being left: 0.25 of a 2 s state at speed 2 takes 0.25
  // s. It must be worked out before Begin overwrites current_.
  fadeTotal_ = static_cast<double>(normalisedDuration) * current_.state->duration() / sourceSpeed;
  fadeDone_ = 0;
  fading_ = true;
  Begin(current_, target, 0);
}

// Fires the events after from, up to and including to; from itself counts only on the first call
// after Begin. Returns false when a callback destroyed, hid or redirected the animator, so the
// caller must stop.
bool Animator::FireEvents(Playing& p, double from, double to) {
  const bool includeFrom = p.startEvents;
  p.startEvents = false;
  const AnimationClip* clip = p.state->clip.get();
  // Time running backwards fires nothing.
  if (!clip || clip->events().empty() || to < from) return true;
  // Gathered before the first call, because a callback may restart the animator and overwrite p.
  std::vector<const AnimationEvent*> due;
  const auto& events = clip->events();
  auto collect = [&](double lo, bool loInclusive, double hi) {
    for (const AnimationEvent& e : events)
      if ((loInclusive ? e.time >= lo : e.time > lo) && e.time <= hi) due.push_back(&e);
  };
  if (!clip->loop) {
    collect(from, includeFrom, to);
  } else {
    const double d = clip->duration();
    bool inclusive = includeFrom;
    if (to - from >= d) {  // a frame longer than a pass: each event once, the last pass's worth
      // In a 1 s loop, 0.3 to 2.5 shrinks to 1.5 to 2.5. The start is left out, since the same
      // clip moment returns at the end and would fire twice.
      from = to - d;
      inclusive = false;
    }
    const double lap = std::floor((from + kLapSlack) / d);
    // The slack can lift lap just past from, which would leave a tiny negative start.
    const double a = std::max(0.0, from - lap * d);
    const double b = to - lap * d;
    // In a 1 s loop, 2.8 to 3.1 has lap 2, a = 0.8 and b = 1.1: first events after 0.8 up to 1,
    // then those from 0 to 0.1.
    collect(a, inclusive, std::min(b, d));
    if (b >= d) collect(0.0, true, b - d);
  }
  // Bindings are looked up per event: an earlier event may have bound or unbound some.
  const Ref<Animator> self(this);
  const uint64_t generation = generation_;
  for (const AnimationEvent* e : due) {
    FireEvent(e->name);
    if (!self || !isActiveAndEnabled() || generation != generation_) return false;
  }
  return true;
}

void Animator::FireEvent(const std::string& eventName) {
  // Copies, because a callback may bind or unbind and so move or destroy the function being run.
  std::vector<Binding> calls;
  for (const Binding& b : bindings_)
    if (b.name == eventName) calls.push_back(b);
  if (calls.empty()) {
    if (FirstTime("event:" + eventName))
      Log::Debug("animator on '", gameObject().name, "': nothing bound to event '", eventName, "'");
    return;
  }
  const Ref<Animator> self(this);
  const uint64_t generation = generation_;
  for (const Binding& b : calls) {
    if (b.method) {
      // A target destroyed since it was bound is passed over.
      if (Component* target = b.target.get()) b.method(*target);
    } else {
      b.action();
    }
    // Once destroyed, hidden or sent elsewhere, the rest of this event's callers are not called either.
    if (!self || !isActiveAndEnabled() || generation != generation_) return;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Writing values

void Animator::ApplyPose() {
  if (!current_.state) return;
  const AnimationClip* now = current_.state->clip.get();
  const AnimationClip* before = fading_ ? previous_.state->clip.get() : nullptr;
  if (!fading_) {
    if (!now) return;
    const float t = now->LocalTime(current_.time);
    for (const AnimationTrack& track : now->tracks()) ApplyValue(track.path(), track.property(), track.Evaluate(t));
    return;
  }
  // The old state's share falls as this goes from 0 to 1: 0.1 s into a 0.4 s fade it is 0.25.
  const float w = fadeTotal_ > 0 ? static_cast<float>(std::min(1.0, fadeDone_ / fadeTotal_)) : 1.0f;
  const float tNow = now ? now->LocalTime(current_.time) : 0.0f;
  const float tBefore = before ? before->LocalTime(previous_.time) : 0.0f;
  if (now)
    for (const AnimationTrack& track : now->tracks()) {
      const AnimationValue target = track.Evaluate(tNow);
      // With neither an old track nor a remembered value, both sides are equal and the new value
      // applies in full at once.
      AnimationValue source = target;
      if (const AnimationTrack* other = before ? before->FindTrack(track.path(), track.property()) : nullptr)
        source = other->Evaluate(tBefore);
      else if (const AnimationValue* start = FadeStart(track.path(), track.property()))
        source = *start;
      ApplyValue(track.path(), track.property(), AnimationValue::Lerp(source, target, w));
    }
  if (before)
    for (const AnimationTrack& track : before->tracks()) {
      // Already mixed in the loop above; writing it again would undo that result.
      if (now && now->FindTrack(track.path(), track.property())) continue;
      // Animated only by the state left: it eases back to where it stood when the fade began.
      const AnimationValue source = track.Evaluate(tBefore);
      const AnimationValue* start = FadeStart(track.path(), track.property());
      ApplyValue(track.path(), track.property(), AnimationValue::Lerp(source, start ? *start : source, w));
    }
}

void Animator::ApplyValue(const std::string& path, Property property, const AnimationValue& value) {
  GameObject* object = FindTarget(path);
  if (!object) {
    if (FirstTime("path:" + path))
      Log::Warning("animator on '", gameObject().name, "': no object at '", path, "' to animate");
    return;
  }
  // Apply stands first so that it runs every time; FirstTime is asked only after a failure.
  if (!AnimationTargets::Apply(*object, property, value) && FirstTime("apply:" + path + ":" + PropertyName(property)))
    Log::Warning("animator on '", gameObject().name, "': '", path.empty() ? gameObject().name : path,
                 "' has nothing that takes ", PropertyName(property));
}

// Walks down one child name at a time; an empty path gives the own object, and empty parts are
// skipped, so "A//B" equals "A/B". Nothing is cached, so each write finds the hierarchy as it is
// now.
GameObject* Animator::FindTarget(const std::string& path) const {
  GameObject* object = &gameObject();
  size_t start = 0;
  while (object && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) object = object->FindChild(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return object && !object->isDestroying() ? object : nullptr;
}

// The pointer leads into fadeStart_ and holds only until that list changes.
const AnimationValue* Animator::FadeStart(const std::string& path, Property property) const {
  for (const FadeStartValue& v : fadeStart_)
    if (v.property == property && v.path == path) return &v.value;
  return nullptr;
}

// Restart does not clear the notes, so each message appears once in this animator's life. Prefixes
// such as "path:" keep equal names of different kinds apart.
bool Animator::FirstTime(std::string key) {
  if (std::find(noted_.begin(), noted_.end(), key) != noted_.end()) return false;
  noted_.push_back(std::move(key));
  return true;
}

}  // namespace jb
