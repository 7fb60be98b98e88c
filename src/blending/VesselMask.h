#pragma once
// VesselMask: keeps a juice shape inside the outline of the vessel that holds it (the blender's jar, the
// glass). The juice's level is its vertical scale and its surface waves, so a fixed outline cannot follow
// the walls; after every update this fits each point of the shape between the vessel's walls at the height
// the point is drawn, and below the vessel's brim. The walls are straight from the floor to the brim, given
// in the space of the juice object's parent (the vessel).
//
// What is drawn is the outline through the points, not the points: a Catmull-Rom span swings out past the
// points it joins (a rectangle's edges bow out by an eighth of its height), through the walls and below the
// floor. So every point is drawn as a Bezier point here: one without handles is given straight ones when the
// mask starts, and every handle's end is kept inside the vessel with the points. The inside is convex and a
// Bezier span never leaves the hull of its point and handle ends, so no drawn edge can leave it either.
//
// Put it after any WaveController on the same object: it reads the points as this frame's update left them.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class SpriteShape;
struct SplinePoint;

class VesselMask : public ComponentOf<VesselMask> {
 public:
  // ---- set in the scene, in the vessel's own units
  float floorY = -1;          // height of the inside of the floor
  float brimY = 1;            // height of the brim; no juice is drawn above it
  float floorHalfWidth = 1;   // half the inside width at the floor
  float brimHalfWidth = 1;    // half the inside width at the brim

  // Half the inside width at a height in the vessel's units (the walls carry on straight past both ends).
  float HalfWidthAt(float y) const;
  // A point of the juice, in the juice's own units, moved inside the vessel. `restX` is where the shape was
  // built to have it across; its share of the shape's half width is kept at every level.
  Vector2 Fit(Vector2 local, float restX) const;
  // A place in the juice's own units brought to the nearest height inside the vessel, then between its
  // walls there; a place inside stays where it is.
  Vector2 Inside(Vector2 local) const;

  void Start() override;
  void LateUpdate() override;

 private:
  // A point as its owner gave it: the point and its handles.
  struct Given {
    Vector2 position, left, right;
  };
  std::vector<float> restX_;
  // Each point as the shape's owner left it, and as this mask last wrote it: a point nobody moved since
  // is fitted again from where its owner put it, so a brim that cut it once does not keep it cut.
  std::vector<Given> given_, written_;
  float restHalfWidth_ = 1;
};

}  // namespace jb
