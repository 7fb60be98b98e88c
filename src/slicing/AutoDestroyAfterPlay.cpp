#include "slicing/AutoDestroyAfterPlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace jb {

void AutoDestroyAfterPlay::Start() {
  _particleSystem = GetComponent<ParticleSystem>();
  if (!_particleSystem) _particleSystem = GetComponentInChildren<ParticleSystem>();
}

void AutoDestroyAfterPlay::Update() {
  // Without a particle system there is nothing to wait for; left alone the effect would stay for good.
  if (!_particleSystem || !_particleSystem->isPlaying()) DestroyParticleSystem();
}

void AutoDestroyAfterPlay::DestroyParticleSystem() { scene().Destroy(gameObject()); }

}  // namespace jb
