#pragma once
// Component: the unit of game behaviour. The engine calls its hooks; each has an empty default,
// so a component overrides only the moments it cares about.
//
// Hook order for one component: Awake (once, when its object is first active in the hierarchy) ->
// OnEnable -> Start (once, before its first Update) -> Update / LateUpdate each frame -> OnDisable ->
// OnDestroy. A component of an object queued for destruction gets only OnDisable and OnDestroy.

#include <memory>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace jb {

class GameObject;
class Transform;
class Scene;
class Collider2D;
class CloneMap;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // a copy belongs to no object until added to one
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const {
    JB_ASSERT(gameObject_, "gameObject() of a component that belongs to no object (a copy not yet added)");
    return *gameObject_;
  }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling an active component runs OnEnable or OnDisable at once.
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs the routine up to its first wait now; it then goes on each frame until it ends, the object is
  // deactivated or this component is destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Every component can be copied whole by Instantiate.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a tree was cloned: point references into the original tree at their copies.
  virtual void OnCloned(const CloneMap&) {}

  // Hooks. Public so that a derived component can call its base's, and tests can drive one directly.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  int routineCount_ = 0;
};

// Gives a component its Clone by copy construction: `class Spawner : public ComponentOf<Spawner> {...}`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// Original -> copy for every object and component of a cloned tree.
class CloneMap {
 public:
  // The copy of `original` if it is part of the cloned tree, else `original` itself.
  template <class T> T* Map(T* original) const {
    if (!original) return nullptr;
    for (const auto& [from, to] : pairs_)
      if (from == static_cast<const Object*>(original)) return dynamic_cast<T*>(to);
    return original;
  }
  template <class T> void Remap(Ref<T>& ref) const { ref = Map(ref.get()); }
  template <class T> void Remap(std::vector<Ref<T>>& refs) const {
    for (auto& r : refs) Remap(r);
  }
  void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace jb

#include "platform/core/GameObject.h"

namespace jb {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace jb
