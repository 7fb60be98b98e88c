/*
 * Creates a separate object for a one-shot particle burst, so the effect does not depend on the
 * object being cut, and fills its particle system from this component's settings.
 */
#include "platform/kits/slicekit/SliceParticles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/slicekit/SliceBurst.h"
#include "platform/render/ParticleSystem.h"

namespace jb {

GameObject* SliceParticles::Play(Vector2 worldPoint) {
  if (!isActiveAndEnabled() || count <= 0) return nullptr;
  GameObject& burst = scene().Create({.name = "SliceBurst", .position = Vector3(worldPoint)});
  auto& ps = burst.AddComponent<ParticleSystem>();
  ps.loop = false;
  ps.playOnAwake = false;
  ps.duration = 0.05f;
  ps.bursts = {{.time = 0, .count = count}};
  ps.startLifetimeMin = lifetimeMin;
  ps.startLifetimeMax = lifetimeMax;
  ps.startSpeedMin = speedMin;
  ps.startSpeedMax = speedMax;
  ps.direction = 90;
  ps.coneAngle = 180;
  ps.gravityModifier = gravityModifier;
  ps.startSizeMin = sizeMin;
  ps.startSizeMax = sizeMax;
  ps.startColor = color;
  // Room for the whole burst at once.
  ps.maxParticles = count;
  ps.sortingLayer = sortingLayer;
  ps.sortingOrder = sortingOrder;
  // Started before SliceBurst is added, because that component destroys the object on any update
  // that finds the system not playing.
  ps.Play();
  burst.AddComponent<SliceBurst>();
  return &burst;
}

}  // namespace jb
