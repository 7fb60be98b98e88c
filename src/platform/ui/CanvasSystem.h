#pragma once
// CanvasSystem: the root canvases of the scene, each drawn as one renderer overlay in sortingOrder, and the
// raycast that finds the topmost graphic under a point. Created by the first canvas that is enabled.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace jb {

class Canvas;
class Graphic;

class CanvasSystem : public SceneSystem {
 public:
  explicit CanvasSystem(Scene& scene);
  ~CanvasSystem() override;

  // A root canvas joins the drawing and the raycasts (its OnEnable does this); adding it twice is harmless.
  void Add(Canvas& canvas);
  // Takes the canvas's overlay away (its OnDisable does this).
  void Remove(Canvas& canvas);
  // Root canvases as they are drawn: ascending sortingOrder, equal orders in the order they were added.
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  // The last drawn graphic under the point (canvas pixels) that catches the pointer, or nullptr.
  Graphic* Raycast(Vector2 point) const;

  // Canvases whose sortingOrder changed move to their new place in the overlay order.
  void Animate() override;

 private:
  struct Entry {
    Ref<Canvas> canvas;
    int order = 0;
    uint64_t sequence = 0;
    int overlay = 0;
  };
  void Register(Entry& entry);
  void Unregister(Entry& entry);

  Scene& scene_;
  std::vector<Entry> entries_;
  uint64_t nextSequence_ = 1;
};

}  // namespace jb
