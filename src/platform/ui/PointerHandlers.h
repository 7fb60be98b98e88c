#pragma once
// The pointer handler interfaces. A component implements the ones it wants next to deriving from Component:
//
//   class Cup : public ComponentOf<Cup>, public IPointerClickHandler {
//     void OnPointerClick(PointerEventData& data) override { ... }
//   };
//
// The event system calls them on the object the pointer hits or, when it has none, on the nearest object
// above it that does (only active, enabled components are asked).

#include "platform/ui/PointerEventData.h"

namespace jb {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Up goes to the object that took the down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

// A click: pressed and released over the same handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Drags start once the pointer has moved past the event system's threshold, unless the handler wants every
// pixel from the press on (a slider).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
  virtual bool UseDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace jb
