/*
 * Carries values between tracks and objects in both directions. Transform properties are handled
 * in the switches and return at once; the rest go through a process-wide list of registered
 * functions until one reports success. Apply and Read must handle the same properties, since a
 * fade reads a value first and writes it later.
 */
#include "platform/animation/AnimationTargets.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace jb {

namespace {
struct Entry {
  Property property;
  std::string key;
  AnimationTargets::Applier apply;
  AnimationTargets::Reader read;
};

// Process-wide, like the modules that fill it; outlives scene reloads.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void AnimationTargets::Register(Property property, std::string_view key, Applier apply, Reader read) {
  for (auto& e : Entries())
    if (e.property == property && e.key == key) {
      // Replaced where it stands, so the entry keeps its place in the order of trial.
      e.apply = std::move(apply);
      e.read = std::move(read);
      return;
    }
  Entries().push_back({property, std::string(key), std::move(apply), std::move(read)});
}

void AnimationTargets::Unregister(Property property, std::string_view key) {
  auto& list = Entries();
  std::erase_if(list, [&](const Entry& e) { return e.property == property && e.key == key; });
}

bool AnimationTargets::Apply(GameObject& object, Property property, const AnimationValue& value) {
  Transform& t = object.transform;
  switch (property) {
    case Property::LocalPosition: t.localPosition = value.vector3(); return true;
    case Property::LocalScale: t.localScale = value.vector3(); return true;
    // Only z is written; x and y keep what they had.
    case Property::LocalRotationZ: t.localEulerAngles.z = value.x; return true;
    case Property::LocalEulerAngles: t.localEulerAngles = value.vector3(); return true;
    default: break;
  }
  // An entry that returns false has declined the object, and the next one of the same property
  // gets its turn.
  for (const auto& e : Entries())
    if (e.property == property && e.apply && e.apply(object, value)) return true;
  return false;
}

bool AnimationTargets::Read(const GameObject& object, Property property, AnimationValue& out) {
  const Transform& t = object.transform;
  switch (property) {
    case Property::LocalPosition: out = t.localPosition; return true;
    case Property::LocalScale: out = t.localScale; return true;
    // The lone number makes a value with a count of 1, the same form a key for this property
    // takes.
    case Property::LocalRotationZ: out = t.localEulerAngles.z; return true;
    case Property::LocalEulerAngles: out = t.localEulerAngles; return true;
    default: break;
  }
  for (const auto& e : Entries())
    if (e.property == property && e.read && e.read(object, out)) return true;
  return false;
}

}  // namespace jb
