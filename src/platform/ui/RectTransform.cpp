/*
 * Works out an interface object's rectangle and its mapping to canvas pixels by recursing up the
 * parents on each call. Sizes come from rect() and parentRect(), which ask the parent for its own
 * rectangle first; placement comes from localMatrix(), which localToCanvasMatrix() multiplies
 * together until a root canvas or a parent without a RectTransform ends the chain. Corners and hit
 * testing combine the two results.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace jb {

namespace {
Rect ScreenRectAroundCentre() {
  return {-Canvas::kReferenceWidth / 2, -Canvas::kReferenceHeight / 2, Canvas::kReferenceWidth,
          Canvas::kReferenceHeight};
}
}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

RectTransform& RectTransform::Require(GameObject& object) {
  if (auto* rt = Of(object)) return *rt;
  return object.AddComponent<RectTransform>();
}

bool RectTransform::isCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas();
}

// Looks at the direct parent only, so a plain object in between cuts the layout off from any
// RectTransform higher up.
RectTransform* RectTransform::parentRectTransform() const {
  GameObject* p = gameObject().parent();
  return p ? Of(*p) : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : ScreenRectAroundCentre();
}

Rect RectTransform::rect() const {
  if (isCanvasRoot()) return ScreenRectAroundCentre();
  const Rect pr = parentRect();
  // Example: anchors 0 and 1 in a parent 400 wide with sizeDelta.x -40 give 360, and a pivot of
  // 0.5 then puts the left edge at -180.
  const float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::pivotInParent() const {
  const Rect pr = parentRect();
  // With a parent running from -200 to 200, anchors 0 and 1, pivot 0.25 and anchoredPosition.x 10,
  // the pivot lands at -100 + 10 = -90.
  const Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  const Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  return Vector2{Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)} + anchoredPosition;
}

Matrix4x4 RectTransform::localMatrix() const {
  // A root canvas ignores its own anchors, scale and rotation and only shifts its centred space so
  // that the bottom left becomes 0, 0.
  if (isCanvasRoot())
    return Matrix4x4::TRS({Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2, 0}, {}, {1, 1, 1});
  const Transform& t = transform();
  const Vector2 at = pivotInParent() + t.localPosition.xy();
  return Matrix4x4::TRS({at.x, at.y, 0}, {0, 0, t.localEulerAngles.z}, {t.localScale.x, t.localScale.y, 1});
}

Matrix4x4 RectTransform::localToCanvasMatrix() const {
  const Matrix4x4 local = localMatrix();
  if (isCanvasRoot()) return local;
  if (const RectTransform* p = parentRectTransform()) return p->localToCanvasMatrix() * local;
  // A root without a canvas: its parent space is the screen, centred like a canvas's own space.
  return Matrix4x4::TRS({Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2, 0}, {}, {1, 1, 1}) * local;
}

Vector2 RectTransform::LocalToCanvas(Vector2 local) const { return localToCanvasMatrix().MultiplyPoint(local).xy(); }

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
  return localToCanvasMatrix().Inverse().MultiplyPoint(canvasPoint).xy();
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Matrix4x4 m = localToCanvasMatrix();
  return {m.MultiplyPoint({r.x, r.y, 0}).xy(), m.MultiplyPoint({r.x, r.y + r.height, 0}).xy(),
          m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}).xy(), m.MultiplyPoint({r.x + r.width, r.y, 0}).xy()};
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
  const Matrix4x4 m = localToCanvasMatrix();
  // A rectangle scaled to nothing covers no point (its inverse would be meaningless).
  const Vector3 ex = m.MultiplyVector({1, 0, 0}), ey = m.MultiplyVector({0, 1, 0});
  // The cross product is the signed area a unit square covers on the canvas; fabs keeps mirrored
  // rectangles, where it is negative, hittable.
  if (std::fabs(ex.x * ey.y - ex.y * ey.x) < 1e-12f) return false;
  const Rect r = rect();
  const Vector2 p = m.Inverse().MultiplyPoint(canvasPoint).xy();
  // Negative sizes (a sizeDelta that overshoots the anchors) make an empty rectangle.
  return r.width >= 0 && r.height >= 0 && r.Contains(p);
}

// Solves rect() for sizeDelta: 360 wanted in a parent 400 wide with anchors 0 and 1 stores -40.
// With stretched anchors, a later change of the parent's size still changes this one.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect pr = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

int RectTransform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
void RectTransform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
void RectTransform::SetAsLastSibling() { gameObject().SetAsLastSibling(); }

}  // namespace jb
