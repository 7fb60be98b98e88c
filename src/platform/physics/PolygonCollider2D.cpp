#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ConvexDecomposition.h"

namespace jb {

// A unit square by default, so a collider added without an outline still has a shape.
PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  Rebuild();
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
  std::vector<std::vector<Vector2>> pieces = ConvexDecomposition::Split(points_);
  if (pieces.empty()) {
    Log::Warning("PolygonCollider2D on '", gameObject().name, "': the outline of ", points_.size(),
                 " points has no area; no shape");
    return;
  }
  for (auto& piece : pieces) out.push_back({.circle = false, .center = {}, .radius = 0, .points = std::move(piece)});
}

}  // namespace jb
