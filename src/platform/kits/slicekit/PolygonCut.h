#pragma once
// PolygonCut: the plane geometry of slicing — areas, point tests, where a segment crosses an outline, and the
// split of an outline by a line. Outlines are lists of points in one winding; the results are counter-clockwise.

#include <vector>

#include "platform/core/Math.h"

namespace jb {

class PolygonCut {
 public:
  // Area of a polygon, whatever its winding.
  static float Area(const std::vector<Vector2>& polygon);
  static Vector2 Centroid(const std::vector<Vector2>& polygon);
  // Even-odd rule, so it holds for outlines that are not convex; points on an edge may go either way.
  static bool Contains(const std::vector<Vector2>& polygon, Vector2 point);
  // The parameters t in (0, 1) at which the segment a -> b crosses an edge of the outline, in increasing order.
  static std::vector<float> Crossings(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b);
  // Splits the outline by the infinite line through a and b: `left` lies to the left of a -> b. A convex
  // outline gives two convex parts; either part is empty when the line misses the outline.
  static void SplitByLine(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b, std::vector<Vector2>& left,
                          std::vector<Vector2>& right);
  // The part of the outline on the left of a -> b (the half-plane clip).
  static std::vector<Vector2> ClipLeft(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b);
};

}  // namespace jb
