#pragma once
// AnimationTrack: the keys of one property of one object below an animator.
//
//   clip.Track("Panel/Icon", Property::LocalScale).Key(0, {0, 0, 0}).Key(0.25f, {1, 1, 1}, Ease::Out);
//
// A key's ease shapes the stretch that arrives at it: from the previous key's value to this key's. Constant
// holds the previous value until this key's moment, then jumps. Before the first key the first value holds,
// after the last the last one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationValue.h"

namespace jb {

enum class Property {
  LocalPosition,     // Transform, 3 floats
  AnchoredPosition,  // a UI rect's anchored position, 2 floats (registered by the UI module)
  LocalScale,        // Transform, 3 floats; a single number scales uniformly
  LocalRotationZ,    // Transform's Euler z in degrees, 1 float
  LocalEulerAngles,  // Transform's three Euler angles in degrees
  Alpha,             // the target's graphic (image, sprite, canvas group, label), 1 float
  Color,             // the target's graphic, RGBA; a colour given as three numbers is opaque
};

// The name of a property for messages.
const char* PropertyName(Property property);

enum class Ease { Linear, Constant, In, Out, InOut };

// The eased fraction for a linear fraction t in [0, 1]; Constant gives 0 until t reaches 1.
float EaseFraction(Ease ease, float t);

struct AnimationKey {
  float time = 0;
  AnimationValue value;
  Ease ease = Ease::Linear;
};

class AnimationTrack {
 public:
  AnimationTrack(std::string targetPath, Property targetProperty);

  // Adds a key, kept in time order; a second key at the same moment makes a jump there.
  AnimationTrack& Key(float time, AnimationValue value, Ease ease = Ease::Linear);

  // The value at a time of the clip (seconds).
  AnimationValue Evaluate(float time) const;

  const std::string& path() const { return path_; }
  Property property() const { return property_; }
  const std::vector<AnimationKey>& keys() const { return keys_; }
  // The moment of the last key, 0 without keys.
  float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::string path_;  // child names below the animator's object, '/'-separated; "" is the object itself
  Property property_;
  std::vector<AnimationKey> keys_;
};

}  // namespace jb
