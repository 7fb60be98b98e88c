#include "platform/kits/slicekit/SlicedSpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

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

}  // namespace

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
}

}  // namespace jb
