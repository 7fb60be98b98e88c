#pragma once
// SpriteShape: a closed spline filled with up to three tiled texture layers (or a plain colour).
//
// The outline is a Catmull-Rom spline through the points (local to the object), or a cubic Bezier segment
// where a point has tangents. Points may move at run time; the fill is re-triangulated (ear clipping) when they
// do. Material properties read:
//   textures "_Texture1", "_Texture2", "_Texture3"                the layers, bottom first
//   floats   "_Texture1Alpha", "_Texture2Alpha", "_Texture3Alpha"  each layer's opacity (default 1)
//   floats   "tileSize"                                          world units per texture tile (default 1)
//   floats   "speedX", "speedY"                                  scrolling of every layer, world units per
//                                                                second of game time
// With no material or no texture the shape fills with `color`.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace jb {

struct SplinePoint {
  Vector2 position;
  Vector2 leftTangent{}, rightTangent{};  // offsets from position; used when hasTangents
  bool hasTangents = false;
};

class SpriteShape : public ComponentOf<SpriteShape, Renderer> {
 public:
  std::vector<SplinePoint> points;
  std::shared_ptr<Material> material;
  Color color = Color::white();  // the fill with no texture; tints the layers otherwise
  int segmentsPerSpan = 8;       // outline points between two spline points

  int pointCount() const { return static_cast<int>(points.size()); }
  Vector2 GetPosition(int index) const;
  // Moves a point; out-of-range indices are ignored.
  void SetPosition(int index, Vector2 local);

  // The sampled outline in local space (counter-clockwise or not, as the points go).
  std::vector<Vector2> Outline() const;
  // Indices into Outline() of its triangles, three per triangle.
  std::vector<int> Triangulate() const;

  // Ear clipping of a simple polygon (either winding); indices three per triangle, empty for fewer than 3 points.
  static std::vector<int> EarClip(const std::vector<Vector2>& polygon);

  void Update() override;
  void Draw(RenderSystem& renderer, const Camera& camera) override;

 private:
  Vector2 scroll_{};  // world units the layers have moved
};

}  // namespace jb
