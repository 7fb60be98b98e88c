#pragma once
// AutoDestroyAfterPlay: on one-shot particle effects (the slice effects); removes its object once the
// particles have finished. Nothing else removes a slice effect.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class ParticleSystem;

class AutoDestroyAfterPlay : public ComponentOf<AutoDestroyAfterPlay> {
 public:
  // Finds the particle system on this object, or failing that on a child.
  void Start() override;
  // Once the particle system has stopped playing (or there is none), destroys the effect.
  void Update() override;
  // Destroys this effect's object.
  virtual void DestroyParticleSystem();

 protected:
  Ref<ParticleSystem> _particleSystem;
};

}  // namespace jb
