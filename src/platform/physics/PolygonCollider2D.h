#pragma once
// PolygonCollider2D: an outline of points, convex or not, in either winding. Outlines that are not convex or
// have more than 8 points are split into several convex pieces; OverlapPoint and triggers still follow the
// outline as a whole.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace jb {

class PolygonCollider2D : public ComponentOf<PolygonCollider2D, Collider2D> {
 public:
  PolygonCollider2D();

  const std::vector<Vector2>& points() const { return points_; }
  // A new outline at run time (a cut piece gets its own); an outline with no area gives no shape.
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace jb
