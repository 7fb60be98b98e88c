#pragma once
// PointerEventData: what a pointer handler is told — where the pointer is, which button, where it was pressed
// and which object took the press. Positions are canvas pixels (Input's logical pixels: origin bottom left, y up).

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace jb {

struct PointerEventData {
  Vector2 position{};
  Vector2 delta{};  // movement since the previous frame
  int button = 0;   // 0 = primary (left mouse button, first finger)
  Vector2 pressPosition{};
  // The object whose handler took the press (down, or click when nothing handles down), while pressed.
  Ref<GameObject> pointerPress;
  // The object the pointer hit when pressed (the graphic itself, before bubbling up to a handler).
  Ref<GameObject> pointerPressRaycast;
  // The object the pointer hits now, or absent.
  Ref<GameObject> pointerCurrentRaycast;
  bool dragging = false;  // a drag began during this press
};

}  // namespace jb
