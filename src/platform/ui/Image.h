#pragma once
// Image: a sprite (or a plain colour when it has none) drawn in its rectangle, tinted by its colour.
//
// Filled images show only a part, fillAmount 0 to 1:
//   Horizontal  origin 0 = from the left, 1 = from the right
//   Vertical    origin 0 = from the bottom, 1 = from the top
//   Radial360   origin 0 = bottom, 1 = right, 2 = top, 3 = left; a fan about the centre, clockwise unless
//               fillClockwise is false. The swept area is exactly fillAmount of the rectangle (the boundary is
//               walked at an even pace), so a timer ring empties at a steady rate.
//
// Sliced images (nine-slice) keep the sprite's border at its own size, so a panel's rounded corners and rim
// look the same at any size: the border is given in the art's pixels, measured in from each edge of the
// sprite's region. Corners are drawn unstretched, the edges stretch along their length only, the centre both
// ways. borderScale is canvas pixels per art pixel at the border; a rectangle too small for both borders of an
// axis shrinks them in proportion. A sliced image without a sprite, or without a border, draws as Simple.

#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace jb {

class Image : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Sprite sprite;
  Type type = Type::Simple;
  // Shrinks the drawing to the sprite's proportions inside the rectangle, placed by the pivot.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;  // art pixels
  };
  Border border;
  float borderScale = 1;

  // One of the nine pieces: where it goes in the object's own space (y up), and the part of the texture it
  // shows (texture pixels, top-left origin).
  struct Slice {
    Rect rect;
    Rect source;
  };
  // The pieces of `rect` for a sprite region `source`, corners first, then the edges, then the centre; pieces
  // with no area on screen are left out. Negative or non-finite borders count as 0, borders wider than the region are cut
  // to it.
  static std::vector<Slice> Slices(Rect rect, Rect source, Border border, float scale);

  // The part of the rectangle drawn into, in the object's own space (after preserveAspect).
  Rect drawingRect() const;
  // The filled part as triangles (three vertices each) in the object's own space; uv runs 0 to 1 across the
  // drawing rectangle with v = 0 at its top. A Simple or Sliced image gives its whole rectangle.
  std::vector<Vertex> FilledTriangles() const;
  // The same for any rectangle; an origin out of range counts as 0, the amount is clamped to 0..1.
  static std::vector<Vertex> FillTriangles(Rect rect, FillMethod method, int origin, bool clockwise, float amount);

  void Draw(RenderSystem& renderer) override;

 private:
  void DrawSliced(RenderSystem& renderer, const Matrix4x4& m, Color tint) const;
};

}  // namespace jb
