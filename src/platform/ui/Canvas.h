#pragma once
// Canvas: a screen-space overlay in reference pixels, 1080 x 1920 portrait — the same logical screen the
// renderer letterboxes into the window, and the same pixels Input reports (origin bottom left, y up).
// The game's interface canvas is the object named "CanvasUI".
//
// A canvas draws its tree in hierarchy order: a parent before its children, siblings in sibling order, so
// the later sibling is on top. Root canvases are drawn after the world, ordered by sortingOrder (equal orders
// in the order they were enabled). A canvas inside another canvas is drawn as part of it.

#include <vector>

#include "platform/core/Component.h"

namespace jb {

class Graphic;

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

  // Higher orders are drawn later, on top, and get the pointer first.
  int sortingOrder = 0;

  // True when no canvas sits above this one.
  bool isRootCanvas() const;
  // The active, enabled graphics of this canvas's tree in the order they are drawn (bottom first).
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // Draws every graphic; called by the renderer's overlay pass.
  void Draw();

  // The nearest canvas on this object or above it, or nullptr.
  static Canvas* Above(const GameObject& object);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace jb
