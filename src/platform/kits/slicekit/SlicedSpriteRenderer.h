#pragma once
// SlicedSpriteRenderer: draws a cut piece — the whole's sprite clipped to the piece's outline, as textured
// triangles. The texture coordinate is an affine function of the local point, so a piece cut again keeps
// its picture exactly.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace jb {

class SpriteRenderer;
class Transform;

class SlicedSpriteRenderer : public ComponentOf<SlicedSpriteRenderer, Renderer> {
 public:
  Sprite sprite;
  Color color = Color::white();
  // uv = uvOrigin + x * uvAxisX + y * uvAxisY for a point (x, y) of this object's local space.
  Vector2 uvOrigin{}, uvAxisX{}, uvAxisY{};

  // Takes the picture of a sprite renderer on `root` or below it: its sprite, tint, sorting and placement.
  void CopyFrom(const SpriteRenderer& source, const Transform& root);
  // The outline drawn, in local space; it is triangulated here, not at every draw.
  void SetOutline(std::vector<Vector2> points);
  const std::vector<Vector2>& outline() const { return outline_; }
  Vector2 UvAt(Vector2 local) const { return uvOrigin + uvAxisX * local.x + uvAxisY * local.y; }

  void Draw(RenderSystem& renderer, const Camera& camera) override;

 private:
  std::vector<Vector2> outline_;
  std::vector<int> triangles_;   // indices into outline_
  std::vector<Vertex> scratch_;  // reused by Draw
};

}  // namespace jb
