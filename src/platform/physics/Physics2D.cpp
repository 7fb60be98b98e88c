/*
 * Keeps the table of which layers meet, one 32-bit row per layer, and passes point queries to the
 * current scene's PhysicsWorld. That world's contact filter reads the table through LayersCollide,
 * so each edit is followed by a refilter to reach contacts that already exist. With no scene or
 * world, queries find nothing, but edits to the table still hold.
 */
#include "platform/physics/Physics2D.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace jb {
namespace {

// collides[a] has bit b set when layers a and b meet.
std::array<uint32_t, Physics2D::kLayerCount> gCollides = [] {
  std::array<uint32_t, Physics2D::kLayerCount> all{};
  // A zeroed table would let no layers meet.
  all.fill(Physics2D::kAllLayers);
  return all;
}();

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }

void RefilterCurrentWorld() {
  if (Scene* scene = Scene::Current())
    if (PhysicsWorld* world = scene->FindSystem<PhysicsWorld>()) world->RefilterAll();
}

}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("IgnoreLayerCollision: layer ", ValidLayer(a) ? b : a, " is outside 0..31; nothing changed");
    return;
  }
  // Both rows change to keep the table symmetric: for layers 3 and 5, bit 5 of row 3 and bit 3 of
  // row 5. With a equal to b, both edits hit the same bit.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    gCollides[static_cast<size_t>(a)] &= ~bitB;
    gCollides[static_cast<size_t>(b)] &= ~bitA;
  } else {
    gCollides[static_cast<size_t>(a)] |= bitB;
    gCollides[static_cast<size_t>(b)] |= bitA;
  }
  RefilterCurrentWorld();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

bool Physics2D::LayersCollide(int a, int b) {
  // Also keeps the index and the shift below within range.
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (gCollides[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics2D::ResetLayerCollisions() {
  gCollides.fill(kAllLayers);
  RefilterCurrentWorld();
}

uint32_t Physics2D::LayerBit(int layer) {
  if (!ValidLayer(layer)) {
    Log::Warning("LayerMask: layer ", layer, " is outside 0..31 and is left out");
    // Zero leaves the other layers of a LayerMask intact.
    return 0;
  }
  return 1u << layer;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  Scene* scene = Scene::Current();
  PhysicsWorld* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
  return world ? world->OverlapPoint(point, layerMask, includeTriggers) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  Scene* scene = Scene::Current();
  PhysicsWorld* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
  return world ? world->OverlapPointAll(point, layerMask, includeTriggers) : std::vector<Collider2D*>{};
}

}  // namespace jb
