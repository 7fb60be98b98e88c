/*
 * Keeps one property's keys sorted by time and blends between the two that surround a given
 * moment. Key brings values into their full form on entry, so Evaluate can interpolate components
 * without knowing the property. Evaluate relies on the sorted order for its binary search.
 */
#include "platform/animation/AnimationTrack.h"

#include <algorithm>

namespace jb {

const char* PropertyName(Property property) {
  switch (property) {
    case Property::LocalPosition: return "LocalPosition";
    case Property::AnchoredPosition: return "AnchoredPosition";
    case Property::LocalScale: return "LocalScale";
    case Property::LocalRotationZ: return "LocalRotationZ";
    case Property::LocalEulerAngles: return "LocalEulerAngles";
    case Property::Alpha: return "Alpha";
    case Property::Color: return "Color";
  }
  return "?";
}

float EaseFraction(Ease ease, float t) {
  // Clamped first, so the curves below cannot overshoot.
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Constant: return t >= 1.0f ? 1.0f : 0.0f;
    case Ease::In: return t * t;
    // The mirror of In: at 0.5 it has already reached 0.75, where In gives 0.25.
    case Ease::Out: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOut: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

AnimationTrack::AnimationTrack(std::string targetPath, Property targetProperty)
    : path_(std::move(targetPath)), property_(targetProperty) {}

AnimationTrack& AnimationTrack::Key(float time, AnimationValue value, Ease ease) {
  // Shorthands: a lone number for a scale is uniform; an RGB colour is opaque.
  if (property_ == Property::LocalScale && value.count == 1) value = AnimationValue(value.x, value.x, value.x);
  // Without this the missing alpha would be 0 and the colour invisible.
  if (property_ == Property::Color && value.count == 3) value = AnimationValue(value.x, value.y, value.z, 1.0f);
  AnimationKey key{.time = std::max(time, 0.0f), .value = value, .ease = ease};
  // After any key of the same moment, so that two keys at one time make a jump.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const AnimationKey& k) { return t < k.time; });
  keys_.insert(at, key);
  return *this;
}

AnimationValue AnimationTrack::Evaluate(float time) const {
  if (keys_.empty()) return {};
  // Finds the first key strictly later than time, so at a jump the last key of that moment is the
  // one left from.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const AnimationKey& from = *(next - 1);
  const AnimationKey& to = *next;  // to.time > time >= from.time, so the span is never empty
  // Keys at 1 and 3 with time 1.5 give (1.5 - 1) / 2 = 0.25, which the arriving key's ease then
  // shapes.
  const float u = (time - from.time) / (to.time - from.time);
  return AnimationValue::Lerp(from.value, to.value, EaseFraction(to.ease, u));
}

}  // namespace jb
