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
//
// Easy slicing, for players who cannot swipe fast: a tap or a short drag that cut nothing cuts the sliceable
// object it began on through its centre, along the drag, or across it (left to right) for a tap.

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
  bool easySlicing = false;
  float easyMaxDrag = 1.5f;   // world units: a longer drag is a swipe, and cuts only as a swipe does
  float easyTapDrag = 0.05f;  // world units: a shorter one is a tap, cut across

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
  // Easy slicing's cut of the object under `from`, through its centre along from -> to; true when it cut.
  bool EasyCut(Vector2 from, Vector2 to);
  Crossing* Find(const Sliceable2D& target);

  std::vector<Crossing> crossings_;
  Vector2 last_{};
  Vector2 start_{}, current_{};  // where the swipe began and where the pointer is now
  int cutsAtStart_ = 0;
  bool swiping_ = false;
  bool ignoring_ = false;  // the pointer went down over the interface, or during a pause
  int cutCount_ = 0;
};

}  // namespace jb
