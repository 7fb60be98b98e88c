/*
 * Measures and cuts closed outlines, given as point lists whose last point joins back to the
 * first. Cutting rests on the sign of a cross product: ClipLeft keeps the side of a directed line
 * where it is not negative, and SplitByLine calls it once for each direction of the line. No state
 * is kept between calls.
 */
#include "platform/kits/slicekit/PolygonCut.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ConvexDecomposition.h"

namespace jb {

float PolygonCut::Area(const std::vector<Vector2>& polygon) {
  return std::fabs(ConvexDecomposition::SignedArea(polygon));
}

Vector2 PolygonCut::Centroid(const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  if (n == 0) return {};
  float a2 = 0;
  Vector2 c{};
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = polygon[i], q = polygon[(i + 1) % n];
    const float w = Vector2::Cross(p, q);
    // The edge and the origin form a triangle of signed area w / 2 centred at (p + q) / 3, hence
    // the final division by 3 * a2. Winding flips both sums, so it cancels.
    a2 += w;
    c += (p + q) * w;
  }
  // Two points also end here, since their two cross products cancel: a chord gives its midpoint.
  if (std::fabs(a2) < 1e-12f) {  // no area: the mean of the points
    Vector2 mean{};
    for (Vector2 p : polygon) mean += p;
    return mean / static_cast<float>(n);
  }
  return c / (3 * a2);
}

bool PolygonCut::Contains(const std::vector<Vector2>& polygon, Vector2 point) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    // Counting only one end as above skips level edges, so the division is never by zero, and a
    // corner at the point's height is not counted twice.
    if ((a.y > point.y) != (b.y > point.y)) {
      const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (point.x < x) inside = !inside;
    }
  }
  return inside;
}

std::vector<float> PolygonCut::Crossings(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b) {
  std::vector<float> ts;
  const Vector2 d = b - a;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = polygon[i], e = polygon[(i + 1) % n] - p;
    const float den = Vector2::Cross(d, e);
    if (std::fabs(den) < 1e-12f) continue;  // parallel: touching along an edge is no crossing
    const Vector2 ap = p - a;
    const float t = Vector2::Cross(ap, e) / den;  // along the segment
    const float u = Vector2::Cross(ap, d) / den;  // along the edge
    // Leaving out u = 1 counts a crossing through a corner once, on the edge that starts there.
    if (t > 0 && t < 1 && u >= 0 && u < 1) ts.push_back(t);
  }
  std::sort(ts.begin(), ts.end());
  return ts;
}

std::vector<Vector2> PolygonCut::ClipLeft(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b) {
  std::vector<Vector2> out;
  const Vector2 d = b - a;
  const size_t n = polygon.size();
  if (n < 3 || d.sqrMagnitude() < 1e-14f) return out;
  out.reserve(n + 2);
  auto side = [&](Vector2 p) { return Vector2::Cross(d, p - a); };
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = polygon[i], q = polygon[(i + 1) % n];
    const float sp = side(p), sq = side(q);
    // A corner exactly on the line is kept, so it appears in both halves of a split.
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      // The sides vary linearly along the edge: with sp = 3 and sq = -1, t is 0.75.
      const float t = sp / (sp - sq);
      out.push_back(p + (q - p) * t);
    }
  }
  return ConvexDecomposition::Clean(out);
}

void PolygonCut::SplitByLine(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b, std::vector<Vector2>& left,
                             std::vector<Vector2>& right) {
  left = ClipLeft(polygon, a, b);
  right = ClipLeft(polygon, b, a);
}

}  // namespace jb
