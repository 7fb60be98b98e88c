/*
 * Supplies a circle as one centre-and-radius shape without points, and rebuilds when the radius
 * really changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace jb {

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  // Zero, negatives and NaN fail the first test, infinity the second; out is then left untouched.
  if (!(radius_ > 0) || !std::isfinite(radius_)) {
    Log::Warning("CircleCollider2D on '", gameObject().name, "': radius ", radius_, " is not positive; no shape");
    return;
  }
  out.push_back({.circle = true, .center = {}, .radius = radius_, .points = {}});
}

}  // namespace jb
