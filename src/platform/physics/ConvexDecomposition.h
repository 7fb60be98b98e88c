#pragma once
// Splits a simple polygon outline (convex or not, either winding) into convex pieces small enough for the
// physics engine: ear-clipping triangulation, then neighbouring pieces are merged while the union stays convex.

#include <vector>

#include "platform/core/Math.h"

namespace jb {

class ConvexDecomposition {
 public:
  static constexpr int kMaxVertices = 8;  // the most vertices one physics polygon may have

  // Convex pieces, each counter-clockwise with at most maxVertices points. Duplicate and collinear points are
  // dropped first; an outline with no area gives no piece. A self-crossing outline still gives pieces, but
  // they may not match it exactly.
  static std::vector<std::vector<Vector2>> Split(const std::vector<Vector2>& outline, int maxVertices = kMaxVertices);

  // The outline without repeated or collinear points, counter-clockwise; empty when it has no area.
  static std::vector<Vector2> Clean(const std::vector<Vector2>& outline);
  static float SignedArea(const std::vector<Vector2>& polygon);  // positive when counter-clockwise
  static bool IsConvex(const std::vector<Vector2>& polygon);       // counter-clockwise polygons only
};

}  // namespace jb
