/*
 * Samples a closed spline into a polygon, cuts the polygon into triangles and draws them with
 * scrolling texture layers or a flat colour. Draw repeats the whole path on each call, from
 * Outline through EarClip to world space, so moved points show at once and no mesh is kept. The
 * scroll offset is the one value carried between frames: Update advances it from the material's
 * speeds and Draw subtracts it from the texture coordinates.
 */
#include "platform/render/SpriteShape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {

// Shoelace sum over the edges from p[j] to p[i], starting with the closing edge. It is positive
// for counter-clockwise points: the square (0,0), (1,0), (1,1), (0,1) gives 2 / 2 = 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vector2::Cross(p[j], p[i]);
  return a / 2;
}

// Works for either winding, since the point is outside only when the three cross products have
// mixed signs. A point on an edge gives a zero and counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Vector2::Cross(b - a, p - a), d2 = Vector2::Cross(c - b, p - b), d3 = Vector2::Cross(a - c, p - c);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Clips a convex polygon to the half plane where coord(axis) is >= (or <=) bound.
void ClipAxis(std::vector<Vertex>& poly, int axis, float bound, bool keepAbove) {
  std::vector<Vertex> out;
  auto coord = [axis](const Vertex& v) { return axis == 0 ? v.uv.x : v.uv.y; };
  auto inside = [&](const Vertex& v) { return keepAbove ? coord(v) >= bound : coord(v) <= bound; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // The divisor cannot be zero, because one end is inside and the other is not, so their
      // coordinates differ. From 0.5 to 2.5 with bound 1, t is 0.25, applied to position and uv
      // alike.
      const float t = (bound - coord(a)) / (coord(b) - coord(a));
      out.push_back({Vector2::Lerp(a.position, b.position, t), a.color, Vector2::Lerp(a.uv, b.uv, t)});
    }
  }
  poly = std::move(out);
}

}  // namespace

Vector2 SpriteShape::GetPosition(int index) const {
  if (index < 0 || index >= pointCount()) return {};
  return points[static_cast<size_t>(index)].position;
}

void SpriteShape::SetPosition(int index, Vector2 local) {
  if (index < 0 || index >= pointCount()) return;
  points[static_cast<size_t>(index)].position = local;
}

// Gives points.size() * steps points, so four points with eight segments make 32. Fewer than three
// points enclose no area and come back unsampled.
std::vector<Vector2> SpriteShape::Outline() const {
  std::vector<Vector2> out;
  const size_t n = points.size();
  if (n < 3) {
    for (const auto& p : points) out.push_back(p.position);
    return out;
  }
  const int steps = std::max(1, segmentsPerSpan);
  for (size_t i = 0; i < n; ++i) {
    const SplinePoint& a = points[i];
    const SplinePoint& b = points[(i + 1) % n];
    // Neighbours wrap around the closed loop. Adding n before subtracting 1 keeps the unsigned
    // index from underflowing at i = 0.
    const Vector2 p0 = points[(i + n - 1) % n].position, p1 = a.position, p2 = b.position,
                  p3 = points[(i + 2) % n].position;
    for (int s = 0; s < steps; ++s) {
      // t stops short of 1, because the end of this span is the first sample of the next and would
      // otherwise appear twice.
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      if (a.hasTangents || b.hasTangents) {
        // Cubic Bezier with the points' own tangents (a point without tangents gives a straight handle).
        const Vector2 c1 = p1 + (a.hasTangents ? a.rightTangent : Vector2{});
        const Vector2 c2 = p2 + (b.hasTangents ? b.leftTangent : Vector2{});
        const float u = 1 - t;
        out.push_back(p1 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p2 * (t * t * t));
      } else {
        const float t2 = t * t, t3 = t2 * t;
        // Uniform Catmull-Rom: t = 0 gives p1, t = 1 would give p2, and t = 0.5 gives (-p0 + 9 *
        // p1 + 9 * p2 - p3) / 16.
        out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                      0.5f);
      }
    }
  }
  return out;
}

std::vector<int> SpriteShape::EarClip(const std::vector<Vector2>& polygon) {
  std::vector<int> tris;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return tris;
  std::vector<int> idx(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = i;
  if (SignedArea(polygon) < 0) std::reverse(idx.begin(), idx.end());  // work counter-clockwise
  auto P = [&](int i) { return polygon[static_cast<size_t>(i)]; };
  int guard = 0;
  // Each pass removes one index or returns, so a simple polygon of n points yields n - 3 ears plus
  // the last triangle, n - 2 in all. The guard is a second limit, far above the number of corner
  // tests these passes can make.
  while (idx.size() > 3 && guard < 4 * n * n) {
    bool clipped = false;
    const size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      const int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      ++guard;
      if (Vector2::Cross(P(b) - P(a), P(c) - P(b)) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        const int q = idx[j];
        if (q == a || q == b || q == c) continue;
        // A different index at the same position as a corner would count as inside the triangle
        // and block an ear that is really free.
        if (P(q) == P(a) || P(q) == P(b) || P(q) == P(c)) continue;
        if (InTriangle(P(q), P(a), P(b), P(c))) empty = false;
      }
      if (!empty) continue;
      // The stored values are indices into the caller's polygon, even when the order was reversed
      // above, and each ear is wound counter-clockwise.
      tris.insert(tris.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Self-touching or degenerate outline: drop a flat corner, or fan what is left rather than loop forever.
      for (size_t i = 1; i + 1 < idx.size(); ++i) tris.insert(tris.end(), {idx[0], idx[i], idx[i + 1]});
      return tris;
    }
  }
  if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
  return tris;
}

std::vector<int> SpriteShape::Triangulate() const { return EarClip(Outline()); }

void SpriteShape::Update() {
  if (!material) return;
  const float dt = Time::deltaTime();
  scroll_.x += material->GetFloat("speedX") * dt;
  scroll_.y += material->GetFloat("speedY") * dt;
}

void SpriteShape::Draw(RenderSystem& renderer, const Camera& camera) {
  const std::vector<Vector2> outline = Outline();
  if (outline.size() < 3) return;
  const std::vector<int> tris = EarClip(outline);
  const Matrix4x4 m = transform().localToWorldMatrix();
  std::vector<Vector2> world(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) world[i] = m.MultiplyPoint(outline[i]).xy();

  static const char* kTextures[3] = {"_Texture1", "_Texture2", "_Texture3"};
  static const char* kOpacities[3] = {"_Texture1Alpha", "_Texture2Alpha", "_Texture3Alpha"};
  bool drewLayer = false;
  if (material) {
    // The floor keeps a zero or negative tile size from dividing by zero below, and bounds how
    // finely a triangle is cut.
    const float tile = std::max(1e-3f, material->GetFloat("tileSize", 1));
    for (int layer = 0; layer < 3; ++layer) {
      const Texture tex = material->GetTexture(kTextures[layer]);
      if (!tex.valid()) continue;
      Color c = color;
      c.a *= material->GetFloat(kOpacities[layer], 1);
      if (c.a <= 0) continue;
      drewLayer = true;
      // Texture coordinates in tiles of world space (v down the texture); each triangle is cut at tile edges,
      // since the renderers do not repeat a texture past 0..1.
      std::vector<Vertex> verts;
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        std::vector<Vertex> tri;
        float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
        for (int k = 0; k < 3; ++k) {
          const Vector2 w = world[static_cast<size_t>(tris[t + static_cast<size_t>(k)])];
          // Subtracting the scroll moves the pattern towards positive world x and y as it grows.
          // With tile = 2, w.x = 5 and scroll 1, u is 2.
          const Vector2 uv{(w.x - scroll_.x) / tile, -(w.y - scroll_.y) / tile};
          tri.push_back({camera.WorldToScreenPoint(w).xy(), c, uv});
          minU = std::min(minU, uv.x), maxU = std::max(maxU, uv.x), minV = std::min(minV, uv.y), maxV = std::max(maxV, uv.y);
        }
        // Visits each whole tile the triangle's bounds touch: u from -0.3 to 1.2 gives the cells
        // -1, 0 and 1.
        for (float cu = std::floor(minU); cu < maxU; cu += 1)
          for (float cv = std::floor(minV); cv < maxV; cv += 1) {
            std::vector<Vertex> piece = tri;
            ClipAxis(piece, 0, cu, true);
            ClipAxis(piece, 0, cu + 1, false);
            ClipAxis(piece, 1, cv, true);
            ClipAxis(piece, 1, cv + 1, false);
            if (piece.size() < 3) continue;
            // Moves the piece into its tile's own 0..1 range, so u = 2.25 in cell 2 becomes 0.25.
            // The clamp absorbs rounding left by the cuts.
            for (auto& v : piece) v.uv = {Clamp01(v.uv.x - cu), Clamp01(v.uv.y - cv)};
            // Cutting a triangle by half planes leaves it convex, so a fan from its first vertex
            // covers the piece.
            for (size_t k = 1; k + 1 < piece.size(); ++k) verts.insert(verts.end(), {piece[0], piece[k], piece[k + 1]});
          }
      }
      renderer.DrawGeometry(tex, verts);
    }
  }
  // The flat colour stands in only when no layer had both a valid texture and an opacity above
  // zero.
  if (drewLayer) return;
  std::vector<Vertex> verts;
  for (const Vector2& w : world) verts.push_back({camera.WorldToScreenPoint(w).xy(), color, {}});
  renderer.DrawGeometry(Texture{}, verts, tris);
}

}  // namespace jb
