#pragma once
// RectTransform: where an interface object sits, as a rectangle in canvas pixels (1080 x 1920, origin at the
// bottom left, y up), laid out from its parent's rectangle by anchors, a pivot and an offset.
//
// It lives on the same object as the core Transform and writes nothing into it. It reads from it:
//   - localScale (x, y) and localEulerAngles.z, applied about the pivot, for drawing and hit testing;
//   - localPosition (x, y) as an extra offset in canvas pixels, normally 0, so that a "position" animation
//     still moves an interface object.
// The object's sibling order is the GameObject's sibling index.
//
// The rectangle is computed when asked, from the current values up the tree, so it is never stale.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  enum class Axis { Horizontal, Vertical };

  // Fractions of the parent's rectangle: equal anchors pin a point, different ones stretch.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle, as a fraction of its size, that anchoredPosition places (and scale and
  // rotation turn about).
  Vector2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchor reference point, in canvas pixels.
  Vector2 anchoredPosition{};
  // The size minus the distance between the anchors (the size itself when the anchors meet).
  Vector2 sizeDelta{100, 100};

  // This object's rectangle in its own space: the pivot is the origin, no scale or rotation.
  Rect rect() const;
  // Bottom left, top left, top right, bottom right, in canvas pixels with every scale and rotation applied.
  std::array<Vector2, 4> GetWorldCorners() const;
  // Own space (pivot at the origin) to canvas pixels.
  Matrix4x4 localToCanvasMatrix() const;
  Vector2 LocalToCanvas(Vector2 local) const;
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;
  // Whether a point in canvas pixels falls inside the rotated, scaled rectangle; edges count as inside.
  bool ContainsCanvasPoint(Vector2 canvasPoint) const;

  // Sets the size along an axis, keeping the anchors (sizeDelta absorbs the change).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The parent's rectangle in the parent's own space; a root, or a child of an object without one, sees
  // the whole canvas screen.
  Rect parentRect() const;

  // Sibling order, as the GameObject keeps it.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

  // The RectTransform of an object, or nullptr.
  static RectTransform* Of(const GameObject& object);
  // The object's RectTransform, added when missing.
  static RectTransform& Require(GameObject& object);

 private:
  bool isCanvasRoot() const;
  RectTransform* parentRectTransform() const;
  // Where the pivot lands in the parent's own space, before this object's offset, scale and rotation.
  Vector2 pivotInParent() const;
  Matrix4x4 localMatrix() const;
};

}  // namespace jb
