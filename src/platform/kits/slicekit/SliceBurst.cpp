/*
 * Checks the particle system on its own object at each update and destroys the object when that
 * system is missing or has stopped.
 */
#include "platform/kits/slicekit/SliceBurst.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace jb {

void SliceBurst::Update() {
  const ParticleSystem* ps = GetComponent<ParticleSystem>();
  if (!ps || !ps->isPlaying()) scene().Destroy(gameObject());
}

}  // namespace jb
