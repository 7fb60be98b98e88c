#pragma once
// Sliceable2D: marks an object that a swipe can cut. Its outline is its collider's: a PolygonCollider2D, or a
// circle or box taken as a polygon. Switched off, the object is passed through by every swipe.
//
// Handlers registered with AddSliceResultHandler run once per cut, after the pieces exist. They belong to
// this object: a piece (a copy of the whole) starts with none, so it only reacts if its own components
// register again.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/slicekit/SliceResult.h"
#include "platform/render/Sprite.h"

namespace jb {

class Collider2D;

class Sliceable2D : public ComponentOf<Sliceable2D> {
 public:
  using SliceResultHandler = std::function<void(const SliceResult&)>;

  bool recalculateMass = true;  // each piece weighs the whole's mass times its share of the area
  int circleSegments = 24;      // points of the polygon a circle collider is cut as
  // The inside shown along a cut, on each piece: the picture's top edge lies on the cut line, and it reaches
  // cutFaceDepth (local units) into the piece. No picture shows no face.
  Sprite cutFace;
  float cutFaceDepth = 0.14f;

  Sliceable2D() = default;
  // Copies the settings only: handlers stay with the object that registered them.
  Sliceable2D(const Sliceable2D& other);

  // `owner` is the component the handler belongs to; once it is destroyed the handler is skipped.
  void AddSliceResultHandler(Component& owner, SliceResultHandler handler);
  void RemoveSliceResultHandlers(const Component& owner);
  int sliceResultHandlerCount() const { return static_cast<int>(handlers_.size()); }
  // Runs every live handler once with the result (the kit's cut calls it).
  void NotifySliced(const SliceResult& result);

  // The collider whose outline is cut: the first enabled polygon collider, else the first enabled circle or box.
  Collider2D* outlineCollider() const;
  // The outline in the object's local space (collider offset included), counter-clockwise; empty without one.
  std::vector<Vector2> LocalOutline() const;

 private:
  struct Handler {
    Ref<Component> owner;
    SliceResultHandler call;
  };
  std::vector<Handler> handlers_;
};

}  // namespace jb
