#pragma once
// SliceParticles: the small burst of particles thrown out where its object is cut. The kit plays it on the
// whole just before the whole is replaced by its pieces; the burst is an object of its own that removes
// itself once its particles are gone. Switched off (as a game does on pieces), a cut plays nothing.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class GameObject;

class SliceParticles : public ComponentOf<SliceParticles> {
 public:
  int count = 10;
  Color color = Color::white();
  float speedMin = 1.5f, speedMax = 4.0f;       // world units per second, in every direction
  float lifetimeMin = 0.25f, lifetimeMax = 0.5f;  // seconds
  float sizeMin = 0.06f, sizeMax = 0.14f;       // world units
  float gravityModifier = 0.5f;
  int sortingLayer = 0, sortingOrder = 50;

  // Starts a burst at the world point (a root object); null while switched off or with no particles to throw.
  GameObject* Play(Vector2 worldPoint);
};

}  // namespace jb
