#pragma once
// Physics2D: the layer collision matrix and point queries of the current scene's physics world.
//
// The matrix is process-wide, like the project's physics settings: it survives a scene reload. It applies to
// solid contacts and to triggers alike.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace jb {

class Collider2D;

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  // Makes colliders on layers a and b pass through each other (or collide again); symmetric.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Every pair of layers collides again (tests start from this).
  static void ResetLayerCollisions();
  // The bit of one layer; a layer outside 0..31 gives no bit and a warning.
  static uint32_t LayerBit(int layer);
  // The mask of the given layers: LayerMask(8, 9).
  template <class... Layers> static uint32_t LayerMask(Layers... layers) {
    return (0u | ... | LayerBit(static_cast<int>(layers)));
  }

  // The collider under a world point: of several, the most recently created one. Triggers only when asked.
  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers, bool includeTriggers = false);
  // Every collider under the point, most recently created first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = kAllLayers,
                                                  bool includeTriggers = false);

  // Whether colliders on these two layers meet; layers outside 0..31 always meet.
  static bool LayersCollide(int a, int b);
};

}  // namespace jb
