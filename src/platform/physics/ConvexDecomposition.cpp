#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace jb {
namespace {

constexpr float kWeld = 1e-6f;       // squared distance under which two points are one
constexpr float kCollinear = 1e-7f;  // |cross| under which three points are on one line

float Cross(Vector2 o, Vector2 a, Vector2 b) { return Vector2::Cross(a - o, b - o); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Inclusive of the edges, so a vertex touching an ear's edge blocks it (keeps pieces from overlapping).
  return Cross(a, b, p) >= -kCollinear && Cross(b, c, p) >= -kCollinear && Cross(c, a, p) >= -kCollinear;
}

// Indices into one shared point list, so that pieces sharing an edge can be recognised.
using Piece = std::vector<int>;

const Vector2& At(const std::vector<Vector2>& pts, int index) { return pts[static_cast<size_t>(index)]; }

std::vector<Piece> EarClip(const std::vector<Vector2>& pts) {
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<Piece> out;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      const int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Cross(At(pts, a), At(pts, b), At(pts, c)) <= kCollinear) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        const int v = ring[j];
        if (v == a || v == b || v == c) continue;
        if (At(pts, v) == At(pts, a) || At(pts, v) == At(pts, b) || At(pts, v) == At(pts, c)) continue;
        if (InTriangle(At(pts, v), At(pts, a), At(pts, b), At(pts, c))) empty = false;
      }
      if (empty) ear = i;
    }
    if (ear == n) {
      // No clean ear: the outline crosses itself. Cut the most convex corner so the loop always ends.
      float best = -1e30f;
      for (size_t i = 0; i < n; ++i) {
        const float cr = Cross(At(pts, ring[(i + n - 1) % n]), At(pts, ring[i]), At(pts, ring[(i + 1) % n]));
        if (cr > best) best = cr, ear = i;
      }
    }
    const int a = ring[(ear + n - 1) % n], b = ring[ear], c = ring[(ear + 1) % n];
    if (Cross(At(pts, a), At(pts, b), At(pts, c)) > kCollinear) out.push_back({a, b, c});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (Cross(At(pts, ring[0]), At(pts, ring[1]), At(pts, ring[2])) > kCollinear) out.push_back({ring[0], ring[1], ring[2]});
  return out;
}

// Drops vertices on a straight line between their neighbours.
Piece Simplify(const Piece& piece, const std::vector<Vector2>& pts) {
  Piece out;
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = At(pts, piece[(i + n - 1) % n]), b = At(pts, piece[i]), c = At(pts, piece[(i + 1) % n]);
    if (std::fabs(Cross(a, b, c)) > kCollinear) out.push_back(piece[i]);
  }
  return out;
}

bool ConvexPiece(const Piece& piece, const std::vector<Vector2>& pts) {
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(At(pts, piece[i]), At(pts, piece[(i + 1) % n]), At(pts, piece[(i + 2) % n])) < -kCollinear) return false;
  return true;
}

// The union of p and q across their shared edge, or empty when they share none.
Piece Join(const Piece& p, const Piece& q) {
  const size_t np = p.size(), nq = q.size();
  for (size_t i = 0; i < np; ++i) {
    const int u = p[i], v = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      if (q[j] != v || q[(j + 1) % nq] != u) continue;
      Piece out;
      // p from v round to u, then q's vertices strictly between u and v.
      for (size_t k = 0; k < np; ++k) out.push_back(p[(i + 1 + k) % np]);
      for (size_t k = 2; k < nq; ++k) out.push_back(q[(j + k) % nq]);
      return out;
    }
  }
  return {};
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<Vector2>& polygon) {
  float twice = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) twice += Vector2::Cross(polygon[i], polygon[(i + 1) % n]);
  return twice / 2;
}

bool ConvexDecomposition::IsConvex(const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < -kCollinear) return false;
  return true;
}

std::vector<Vector2> ConvexDecomposition::Clean(const std::vector<Vector2>& outline) {
  std::vector<Vector2> pts;
  for (Vector2 p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (pts.empty() || (p - pts.back()).sqrMagnitude() > kWeld) pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= kWeld) pts.pop_back();
  // Collinear points, until none is left (removing one may make its neighbour collinear).
  for (bool changed = true; changed && pts.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const size_t n = pts.size();
      if (std::fabs(Cross(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) <= kCollinear) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  if (pts.size() < 3) return {};
  const float area = SignedArea(pts);
  if (std::fabs(area) <= kCollinear) return {};
  if (area < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::vector<std::vector<Vector2>> ConvexDecomposition::Split(const std::vector<Vector2>& outline, int maxVertices) {
  maxVertices = std::max(maxVertices, 3);
  const std::vector<Vector2> pts = Clean(outline);
  if (pts.empty()) return {};
  if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) return {pts};

  std::vector<Piece> pieces = EarClip(pts);
  // Merge neighbours greedily while the union stays convex and small enough.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < pieces.size() && !merged; ++a)
      for (size_t b = a + 1; b < pieces.size() && !merged; ++b) {
        Piece joined = Join(pieces[a], pieces[b]);
        if (joined.empty() || !ConvexPiece(joined, pts)) continue;
        // Collinear vertices stay until the end: a neighbour may share an edge through them.
        if (static_cast<int>(Simplify(joined, pts).size()) > maxVertices) continue;
        pieces[a] = std::move(joined);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
  }
  std::vector<std::vector<Vector2>> out;
  for (const Piece& piece : pieces) {
    std::vector<Vector2> poly;
    for (int i : Simplify(piece, pts)) poly.push_back(pts[static_cast<size_t>(i)]);
    out.push_back(std::move(poly));
  }
  return out;
}

}  // namespace jb
