#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rectangle stretched from the start to the
// value and a handle placed at it, and set by pressing or dragging the pointer along the fill area (the
// fill's parent; the handle's parent when there is no fill; else the slider's own rectangle).
//
// The slider lays out the fill and the handle by their anchors along its axis and leaves the other axis alone.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

class RectTransform;

class Slider : public ComponentOf<Slider>, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;  // the value is rounded to whole numbers
  bool interactable = true;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Called with the new value whenever it changes through SetValue or the pointer.
  Event<float> onValueChanged;

  // The value, clamped to the range (and whole when asked) even if the range changed after it was set.
  float value() const;
  // Clamps (and rounds) the value; calls onValueChanged when it changed. A value that is not a number is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range, 0 to 1 (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // Moves the fill and the handle to the value now (also done every frame).
  void UpdateVisuals();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  bool UseDragThreshold() const override { return false; }

 private:
  float Constrain(float v) const;
  RectTransform* DragArea() const;
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void SetFromPointer(Vector2 canvasPoint);
  void Set(float v, bool notify);

  float value_ = 0;
  float handleOffset_ = 0;  // along the axis, in the drag area's pixels: where on the handle it was grabbed
};

}  // namespace jb
