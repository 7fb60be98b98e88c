/*
 * Supplies a box as one four-point polygon about the origin, and rebuilds when the size really
 * changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace jb {

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == size_) return;
  size_ = size;
  Rebuild();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
  if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y)) {
    Log::Warning("BoxCollider2D on '", gameObject().name, "': size (", size_.x, ", ", size_.y,
                 ") is not positive; no shape");
    return;
  }
  const Vector2 h = size_ / 2;
  // From half extents: size (2, 1) gives corners from (-1, -0.5) to (1, 0.5), listed
  // counter-clockwise with y up.
  out.push_back({.circle = false, .center = {}, .radius = 0, .points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}});
}

}  // namespace jb
