#pragma once
// SwipeTracker: follows the primary pointer while it is held, draws the swipe's trail, and cuts every
// sliceable object whose outline the swipe's path has crossed: come in over the edge, then gone out again.
// Each frame's movement is one straight segment, so a fast swipe that jumps across an object in a single
// frame still cuts it. The cut runs along the line from where the path came in to where it left.
//
// The trail is fed in the same frame as the pointer moves, every movement of it, so it never trails behind.
//
// A swipe that begins over the interface is ignored until the pointer is lifted, and nothing is tracked
// while the time scale is 0 (a popup holds the game).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class Sliceable2D;
class Trail;

class SwipeTracker : public ComponentOf<SwipeTracker> {
 public:
  Ref<Trail> trail;                // fed with the swipe's points; one is added to this object if none is set
  float minSampleDistance = 0.02f;  // world units the pointer must move before a new segment is tested
  static constexpr float kTrailStep = 0.002f;  // the trail takes every movement larger than this

  bool isSwiping() const { return swiping_; }
  int cutCount() const { return cutCount_; }

  // The swipe in world space, as the pointer drives it (the autoplayer and tests may drive it directly).
  void BeginSwipe(Vector2 world);
  void MoveSwipe(Vector2 world);
  void EndSwipe();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Crossing {
    Ref<Sliceable2D> target;
    Vector2 entry;  // where the path came in, in the target's local space (it moves with the target)
  };
  void TestSegment(Vector2 from, Vector2 to);
  Crossing* Find(const Sliceable2D& target);

  std::vector<Crossing> crossings_;
  Vector2 last_{};
  bool swiping_ = false;
  bool ignoring_ = false;  // the pointer went down over the interface, or during a pause
  int cutCount_ = 0;
};

}  // namespace jb
