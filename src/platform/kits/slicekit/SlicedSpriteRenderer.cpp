#include "platform/kits/slicekit/SlicedSpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"

namespace jb {
namespace {

// The texture coordinate of a point of the sprite renderer's own local space.
Vector2 SpriteUv(const SpriteRenderer& r, Vector2 q) {
  const Sprite& s = r.sprite;
  const Vector2 size = s.worldSize();
  const Vector2 natural = s.texture.size();
  if (size.x <= 0 || size.y <= 0 || natural.x <= 0 || natural.y <= 0) return {};
  float fx = (q.x + s.pivot.x * size.x) / size.x;
  float fy = (q.y + s.pivot.y * size.y) / size.y;
  if (r.flipX) fx = 1 - fx;
  if (r.flipY) fy = 1 - fy;
  const Rect src = s.sourceRect();
  return {(src.x + fx * src.width) / natural.x, (src.y + (1 - fy) * src.height) / natural.y};
}

// The part of a polygon where dot(p - origin, normal) <= limit (Sutherland-Hodgman against one line).
std::vector<Vector2> ClipBelow(const std::vector<Vector2>& polygon, Vector2 origin, Vector2 normal, float limit) {
  std::vector<Vector2> out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    const float da = Vector2::Dot(a - origin, normal) - limit, db = Vector2::Dot(b - origin, normal) - limit;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

}  // namespace

void SlicedSpriteRenderer::AddCutFace(Vector2 from, Vector2 to, const Sprite& face, float depth) {
  const Vector2 line = to - from;
  const float length = line.magnitude();
  if (!face.valid() || !(depth > 0) || !(length > 1e-6f) || outline_.size() < 3) return;
  CutFace f;
  f.sprite = face;
  f.origin = from;
  f.along = line / length;
  f.inward = {-f.along.y, f.along.x};
  // The normal points into this piece: towards the side its outline lies on.
  float side = 0;
  for (Vector2 p : outline_) side += Vector2::Dot(p - from, f.inward);
  if (side < 0) f.inward = f.inward * -1.0f;
  f.depth = depth;
  faces_.push_back(std::move(f));
  ShapeFace(faces_.back());
}

void SlicedSpriteRenderer::ShapeFace(CutFace& f) const {
  f.band = ClipBelow(outline_, f.origin, f.inward, f.depth);
  f.uv.clear();
  f.triangles.clear();
  if (f.band.size() < 3) {
    f.band.clear();
    return;
  }
  // Across the band the picture runs once over the cut's width on this piece; down it, from the cut (v 0)
  // to the depth (v 1).
  float lo = INFINITY, hi = -INFINITY;
  for (Vector2 p : f.band) {
    const float t = Vector2::Dot(p - f.origin, f.along);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  const float width = hi - lo > 1e-6f ? hi - lo : 1.0f;
  for (Vector2 p : f.band)
    f.uv.push_back({(Vector2::Dot(p - f.origin, f.along) - lo) / width,
                    std::clamp(Vector2::Dot(p - f.origin, f.inward) / f.depth, 0.0f, 1.0f)});
  f.triangles = SpriteShape::EarClip(f.band);
}

void SlicedSpriteRenderer::CopyFrom(const SpriteRenderer& source, const Transform& root) {
  sprite = source.sprite;
  color = source.color;
  sortingLayer = source.sortingLayer;
  sortingOrder = source.sortingOrder;
  // root-local -> world -> the source's local space: affine, so three points give the whole map.
  const Matrix4x4 toSource = source.transform().worldToLocalMatrix() * root.localToWorldMatrix();
  auto at = [&](Vector2 p) { return SpriteUv(source, toSource.MultiplyPoint(p).xy()); };
  uvOrigin = at({0, 0});
  uvAxisX = at({1, 0}) - uvOrigin;
  uvAxisY = at({0, 1}) - uvOrigin;
}

void SlicedSpriteRenderer::SetOutline(std::vector<Vector2> points) {
  outline_ = ConvexDecomposition::Clean(points);
  triangles_.clear();
  // Convex parts fanned out; an outline that is not convex is split first.
  for (const auto& part : ConvexDecomposition::Split(outline_, 64)) {
    std::vector<int> index;
    index.reserve(part.size());
    for (Vector2 p : part)
      for (size_t i = 0; i < outline_.size(); ++i)
        if (outline_[i] == p) {
          index.push_back(static_cast<int>(i));
          break;
        }
    if (index.size() != part.size()) continue;
    for (size_t i = 1; i + 1 < index.size(); ++i) triangles_.insert(triangles_.end(), {index[0], index[i], index[i + 1]});
  }
  // Faces of earlier cuts keep to what is left of the piece.
  for (CutFace& face : faces_) ShapeFace(face);
}

void SlicedSpriteRenderer::Draw(RenderSystem& renderer, const Camera& camera) {
  if (triangles_.empty() || color.a <= 0) return;
  const Matrix4x4 m = transform().localToWorldMatrix();
  scratch_.resize(outline_.size());
  for (size_t i = 0; i < outline_.size(); ++i) {
    const Vector2 world = m.MultiplyPoint(outline_[i]).xy();
    scratch_[i] = {camera.WorldToScreenPoint(world).xy(), color, UvAt(outline_[i])};
  }
  renderer.DrawGeometry(sprite.texture, scratch_, triangles_);
  for (const CutFace& face : faces_) {
    if (face.triangles.empty()) continue;
    const Rect source = face.sprite.sourceRect();
    const Vector2 size = face.sprite.texture.size();
    if (size.x <= 0 || size.y <= 0) continue;
    scratch_.resize(face.band.size());
    for (size_t i = 0; i < face.band.size(); ++i) {
      const Vector2 world = m.MultiplyPoint(face.band[i]).xy();
      const Vector2 uv{(source.x + face.uv[i].x * source.width) / size.x,
                       (source.y + face.uv[i].y * source.height) / size.y};
      scratch_[i] = {camera.WorldToScreenPoint(world).xy(), color, uv};
    }
    renderer.DrawGeometry(face.sprite.texture, scratch_, face.triangles);
  }
}

}  // namespace jb
