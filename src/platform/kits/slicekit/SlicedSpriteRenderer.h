#pragma once
// SlicedSpriteRenderer: draws a cut piece — the whole's sprite clipped to the piece's outline, as textured
// triangles. The texture coordinate is an affine function of the local point, so a piece cut again keeps
// its picture exactly. Over it, along every cut the piece came from, its cut face: the band of the piece
// within a depth of the cut line, showing the inside. A piece cut again keeps its earlier faces, clipped to
// what is left of it.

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

  // A cut along the local line from `from` to `to`, seen on this piece's side (call SetOutline first): its
  // face shows `face` to `depth` local units in. Ignored without a picture, a depth or a line.
  void AddCutFace(Vector2 from, Vector2 to, const Sprite& face, float depth);
  // Each face's band as drawn: local points (counter-clockwise) with their texture coordinates.
  struct CutFace {
    Sprite sprite;
    Vector2 origin, along, inward;  // the cut line's point, its unit direction and the unit normal into the piece
    float depth = 0;
    std::vector<Vector2> band;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
  };
  const std::vector<CutFace>& cutFaces() const { return faces_; }

  void Draw(RenderSystem& renderer, const Camera& camera) override;

 private:
  std::vector<Vector2> outline_;
  std::vector<int> triangles_;   // indices into outline_
  std::vector<Vertex> scratch_;  // reused by Draw
  std::vector<CutFace> faces_;
  void ShapeFace(CutFace& face) const;
};

}  // namespace jb
