#pragma once
// AnimationTargets: how a track's value reaches the object it animates.
//
// Position, scale and rotation act on the Transform here. Alpha, colour and anchored position belong to modules
// this one must not know (ui, render), so they register, per property, a function that applies a value to an
// object and one that reads it back; each returns whether the object had something of theirs to act on. The
// animator tries the registered entries of a property in the order they were registered and stops at the
// first that applies.
//
// A module registers once before its first frame, e.g. in its SceneSystem's constructor; registering the same
// key again replaces the entry, so doing it once per scene is harmless:
//
//   AnimationTargets::Register(Property::Alpha, "ui.Image",
//       [](GameObject& o, const AnimationValue& v) {
//         auto* image = o.GetComponent<Image>();
//         if (image) image->color.a = v.x;
//         return image != nullptr; },
//       [](const GameObject& o, AnimationValue& out) {
//         auto* image = o.GetComponent<Image>();
//         if (image) out = image->color.a;
//         return image != nullptr; });
//
// Alpha and anchored position take v.x (and v.y); colour takes x, y, z, w as r, g, b, a (AnimationValue::color()).

#include <functional>
#include <string>
#include <string_view>

#include "platform/animation/AnimationTrack.h"

namespace jb {

class GameObject;

class AnimationTargets {
 public:
  using Applier = std::function<bool(GameObject&, const AnimationValue&)>;
  using Reader = std::function<bool(const GameObject&, AnimationValue&)>;

  // Adds (or, for a key already used for this property, replaces) how a property reaches a kind of component.
  static void Register(Property property, std::string_view key, Applier apply, Reader read);
  // Removes an entry; for tests that register their own.
  static void Unregister(Property property, std::string_view key);

  // Writes the value to the object; false when the object has nothing this property can act on.
  static bool Apply(GameObject& object, Property property, const AnimationValue& value);
  // Reads the current value; false (and `out` untouched) when the object has nothing for this property.
  static bool Read(const GameObject& object, Property property, AnimationValue& out);
};

}  // namespace jb
