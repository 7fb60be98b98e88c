#pragma once
// EventSystem: turns the pointer (jb::Input, once per frame at the start of the frame) into pointer events on
// the interface.
//
// The pointer hits the last drawn graphic under it whose raycastTarget is set and whose canvas groups all
// block raycasts. Events go to the components on the hit object that implement the handler, or, when it has
// none, to the nearest object above it that has one. A hit under a group that is not interactable reaches no
// handler, but it still catches the pointer.
//
// In one frame, in this order: exit, enter (as the hovered handler changes), down, begin drag / drag, up (to
// the object that got the down, wherever the pointer is), click (when released over the handler it was
// pressed on), end drag. Only the primary button (0) presses.
//
// A finger hovers only while it touches: when a touch press ends, the hovered handler gets its exit right after
// the up and click, and nothing is entered again until the next press (a mouse hovers as it moves).

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerEventData.h"

namespace jb {

class EventSystem : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene);

  // Canvas pixels the pointer must move from the press before a drag begins (for handlers that want one).
  float dragThreshold = 10;

  // Whether the current pointer of the running scene is over a graphic that catches it; world input (the
  // swipe) ignores touches for which this is true.
  static bool IsPointerOverUI();
  // Whether a point in canvas pixels is over a graphic of this scene that catches the pointer.
  bool IsPointOverUI(Vector2 point) const;

  // The object that got the last enter (absent when the pointer is over nothing that handles hovering).
  GameObject* hoveredObject() const { return hover_.get(); }
  // The pointer as the handlers last saw it.
  const PointerEventData& pointer() const { return data_; }

  void BeginFrame() override;
  void OnTeardownBegin() override;

 private:
  void Press(GameObject* root);
  void Release(GameObject* root);
  void UpdateDrag();

  Scene& scene_;
  PointerEventData data_;
  Ref<GameObject> hover_;
  Ref<GameObject> pressRoot_;    // where bubbling started at the press
  Ref<GameObject> clickTarget_;  // the click handler the press began on
  Ref<GameObject> dragTarget_;
  Vector2 lastPosition_{};
  Vector2 lastDragPosition_{};
  bool hasLastPosition_ = false;
  bool pressing_ = false;
  bool touchPress_ = false;  // the press in progress, or the last one, came from a finger
};

}  // namespace jb
