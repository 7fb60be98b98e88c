/*
 * Builds a clip from tracks and time-ordered events and turns a state's running time into a time
 * within the clip. Duration is worked out afresh at each call, so it follows keys and events added
 * later, and LocalTime rests on it.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace jb {

namespace {
constexpr float kMinDuration = 0.001f;
}

AnimationClip::AnimationClip(std::string clipName, float clipLength, bool looping)
    : name(std::move(clipName)), length(clipLength), loop(looping) {}

AnimationTrack& AnimationClip::Track(std::string_view path, Property property) {
  for (auto& t : tracks_)
    if (t.path() == path && t.property() == property) return t;
  return tracks_.emplace_back(std::string(path), property);
}

AnimationClip& AnimationClip::Event(float time, std::string_view eventName) {
  AnimationEvent e{.time = std::max(time, 0.0f), .name = std::string(eventName)};
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

AnimationClip& AnimationClip::Loop(bool value) {
  loop = value;
  return *this;
}

float AnimationClip::duration() const {
  // A length of 0 or less counts as not given: keys up to 0.2 and an event at 0.25 make 0.25.
  float d = length;
  if (d <= 0) {
    for (const auto& t : tracks_) d = std::max(d, t.lastKeyTime());
    if (!events_.empty()) d = std::max(d, events_.back().time);
  }
  return std::max(d, kMinDuration);
}

float AnimationClip::LocalTime(double stateTime) const {
  const double d = duration();
  if (loop) {
    double local = std::fmod(stateTime, d);
    // fmod keeps the sign: -0.25 in a clip of 1 s becomes 0.75.
    if (local < 0) local += d;
    return static_cast<float>(local);
  }
  return static_cast<float>(std::clamp(stateTime, 0.0, d));
}

const AnimationTrack* AnimationClip::FindTrack(std::string_view path, Property property) const {
  for (const auto& t : tracks_)
    if (t.path() == path && t.property() == property) return &t;
  return nullptr;
}

}  // namespace jb
