#pragma once
// Image: a sprite (or a plain colour when it has none) drawn in its rectangle, tinted by its colour.
//
// Filled images show only a part, fillAmount 0 to 1:
//   Horizontal  origin 0 = from the left, 1 = from the right
//   Vertical    origin 0 = from the bottom, 1 = from the top
//   Radial360   origin 0 = bottom, 1 = right, 2 = top, 3 = left; a fan about the centre, clockwise unless
//               fillClockwise is false. The swept area is exactly fillAmount of the rectangle (the boundary is
//               walked at an even pace), so a timer ring empties at a steady rate.

#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace jb {

class Image : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Sprite sprite;
  Type type = Type::Simple;
  // Shrinks the drawing to the sprite's proportions inside the rectangle, placed by the pivot.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The part of the rectangle drawn into, in the object's own space (after preserveAspect).
  Rect drawingRect() const;
  // The filled part as triangles (three vertices each) in the object's own space; uv runs 0 to 1 across the
  // drawing rectangle with v = 0 at its top. A Simple image gives its whole rectangle.
  std::vector<Vertex> FilledTriangles() const;
  // The same for any rectangle; an origin out of range counts as 0, the amount is clamped to 0..1.
  static std::vector<Vertex> FillTriangles(Rect rect, FillMethod method, int origin, bool clockwise, float amount);

  void Draw(RenderSystem& renderer) override;
};

}  // namespace jb
