/*
 * Passes a component's requests on to its object and scene, which do the work and run the hooks.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace jb {

// Only the enabled flag is carried over here; owner, awoken and started flags and routine count
// take their defaults.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const { return gameObject_->transform; }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!gameObject_ || gameObject_->isTemplate() || !gameObject_->activeInHierarchy() || destroying_) return;
  // The new value is already stored, so during a scene build only the immediate activation or
  // deactivation is left out.
  if (gameObject_->scene().isBuilding()) return;
  if (value)
    gameObject_->scene().Activate(*this);
  else
    gameObject_->scene().Deactivate(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutines(*this); }

}  // namespace jb
