#pragma once
// Renderer: the base of every world component that draws through the camera (sprites, shapes, particles,
// trails). Sorted by sorting layer, then order in layer, then creation order (older first).

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

class RenderSystem;
class Camera;

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);  // a copy is created now: it sorts after its original

  int sortingLayer = 0;   // lower layers are drawn first
  int sortingOrder = 0;   // order in layer; lower first
  uint64_t creationIndex() const { return creationIndex_; }

  // Draws through the camera; called by the RenderSystem inside a frame.
  virtual void Draw(RenderSystem& renderer, const Camera& camera) = 0;

 private:
  uint64_t creationIndex_;
};

}  // namespace jb
