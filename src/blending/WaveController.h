#pragma once
// WaveController: a standing wave on a juice surface. It moves every spline point of `juice` but the first
// and the last up and down, neighbours in opposite directions, and hands the juice material on its own
// object its texture scroll speed every frame. Runs on game time: the wave stands still at time scale 0.
//
// The rest shape is recorded once, when first active; later changes of waveLenght or of the spline's point
// count do not take effect.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace jb {

class Material;
class SpriteShape;

class WaveController : public ComponentOf<WaveController> {
 public:
  // ---- configured in the scene
  Ref<SpriteShape> juice;     // the shape whose spline points move
  float waveDuration = 0;     // radians of phase per second of game time: one wave takes 2π ÷ waveDuration s
  float waveLenght = 2.0f;    // largest vertical displacement of a point, in the spline's units
  Vector2 scrollSpeed{};      // handed to the material as "speedX" and "speedY"

  // ---- run-time state
  std::vector<Vector3> startingPosition;  // rest positions of the moving points (spline indices 1 .. count-2)
  std::vector<float> endingVariance;      // per moving point: -waveLenght (odd index) or +waveLenght (even)
  int32_t count = 0;                      // the spline's points when first active
  float t = 0;                            // wave phase in radians
  std::shared_ptr<Material> mat;          // the material of the sprite shape on this object

  // Records the rest shape and the material.
  void Start() override;
  // Advances the phase, moves the points and sets the scroll speed.
  void Update() override;
};

}  // namespace jb
