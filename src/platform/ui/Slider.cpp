/*
 * Keeps one number in range and turns it into anchor positions, and pointer positions back into
 * that number. Pointer input goes through SetFromPointer() and SetNormalizedValue() to Set(),
 * which stores the value, moves the parts and then raises the event. A drag relies on the grab
 * offset that the press before it left in handleOffset_.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace jb {

namespace {
float AxisOf(Vector2 v, bool horizontal) { return horizontal ? v.x : v.y; }
}  // namespace

float Slider::Constrain(float v) const {
  // The limits are sorted first, so a range with minValue above maxValue works too.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: 2.6 in 0.5 to 2.7 rounds to 3 and comes
  // back to 2.
  if (wholeNumbers) v = Clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

float Slider::value() const { return Constrain(value_); }

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  // Compares constrained values, so asking for 5 when the value already sits at a maximum of 1
  // raises no event.
  const float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0;
  return Clamp01(InverseLerp(minValue, maxValue, value()));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

RectTransform* Slider::DragArea() const {
  for (const Ref<RectTransform>* part : {&fillRect, &handleRect})
    if (RectTransform* rt = part->get())
      if (GameObject* p = rt->gameObject().parent())
        if (RectTransform* area = RectTransform::Of(*p)) return area;
  return RectTransform::Of(gameObject());
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int axis = horizontal() ? 0 : 1;
  auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.get()) {
    // Reversed with t = 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75.
    setAxis(fill->anchorMin, reversed() ? 1 - t : 0);
    setAxis(fill->anchorMax, reversed() ? 1 : t);
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed() ? 1 - t : t;
    setAxis(handle->anchorMin, at);
    setAxis(handle->anchorMax, at);
  }
}

void Slider::Awake() { RectTransform::Require(gameObject()); }
void Slider::OnEnable() { UpdateVisuals(); }
// Picks up direct writes to the public range and direction fields, which move nothing themselves.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::OnCloned(const CloneMap& map) {
  map.Remap(fillRect);
  map.Remap(handleRect);
}

void Slider::SetFromPointer(Vector2 canvasPoint) {
  RectTransform* area = DragArea();
  if (!area) return;
  const Rect r = area->rect();
  const float length = horizontal() ? r.width : r.height;
  if (length <= 0) return;
  const float along = AxisOf(area->CanvasToLocal(canvasPoint), horizontal()) - handleOffset_;
  // An area starting at -100 with length 200 and a point at 50 gives 0.75, or 0.25 when reversed.
  float t = Clamp01((along - (horizontal() ? r.x : r.y)) / length);
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!interactable || data.button != 0) return;
  handleOffset_ = 0;
  UpdateVisuals();  // the handle must be where the value is before asking whether the press is on it
  // Grabbing the handle keeps it under the finger where it was taken, instead of jumping its centre there.
  RectTransform* handle = handleRect.get();
  RectTransform* area = DragArea();
  if (handle && area && handle->ContainsCanvasPoint(data.position)) {
    const Vector2 centre = handle->LocalToCanvas(handle->rect().center());
    // A press at 58 with the centre at 50 stores 8, which SetFromPointer() subtracts during the
    // drag; the press itself leaves the value alone.
    handleOffset_ = AxisOf(area->CanvasToLocal(data.position) - area->CanvasToLocal(centre), horizontal());
    return;
  }
  SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (!interactable || data.button != 0) return;
  SetFromPointer(data.position);
}

}  // namespace jb
