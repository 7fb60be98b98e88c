#pragma once
// AnimationClip: tracks of keyed properties and named events over a length of time, built in C++:
//
//   auto show = std::make_shared<AnimationClip>("Show", 0.25f);
//   show->Track("", Property::LocalScale).Key(0, {0, 0, 0}).Key(0.25f, {1, 1, 1}, Ease::Out);
//   show->Track("Panel", Property::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f);
//   show->Event(0.25f, "Finished");
//
// Clips are shared by states (and so by every animator of a controller); finish building before they play.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationTrack.h"

namespace jb {

struct AnimationEvent {
  float time = 0;
  std::string name;
};

class AnimationClip {
 public:
  // A length of 0 takes the time of the last key or event.
  explicit AnimationClip(std::string clipName = "Clip", float length = 0, bool loop = false);

  std::string name;
  float length = 0;
  bool loop = false;

  // The track of this path and property, made on first use; keys added later join the same track.
  AnimationTrack& Track(std::string_view path, Property property);
  // Adds an event; events are kept in time order, those of one moment in the order they were added.
  AnimationClip& Event(float time, std::string_view eventName);
  // Makes the clip wrap around at its end instead of holding its last values.
  AnimationClip& Loop(bool value = true);

  // Seconds one pass takes: the length, or the last key or event when no length was given; never below 1 ms,
  // so that a pose (keys at 0 only) still has a finite normalised time.
  float duration() const;
  // The clip's own time for a state's running time: wrapped when looping, held at the ends otherwise.
  float LocalTime(double stateTime) const;

  const std::deque<AnimationTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  // The track of this path and property, or null.
  const AnimationTrack* FindTrack(std::string_view path, Property property) const;

 private:
  std::deque<AnimationTrack> tracks_;  // a deque: a Track reference stays good while others are added
  std::vector<AnimationEvent> events_;
};

}  // namespace jb
