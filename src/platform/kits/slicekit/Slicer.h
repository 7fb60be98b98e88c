#pragma once
// Slicer: the cut itself. The whole is replaced by one copy per part of its outline (every component comes
// along), each with its own outline, the whole's placement, parent and velocities, its share of the mass
// when the whole asks for it, and the whole's picture clipped to the part. The whole's slice particles play,
// the whole is destroyed, and its handlers run once with the pieces.

#include <vector>

#include "platform/core/Math.h"

namespace jb {

class GameObject;
class Sliceable2D;

class Slicer {
 public:
  // A part smaller than this share of the whole's area makes the cut a graze: nothing is cut.
  static constexpr float kMinShare = 0.01f;

  // Cuts along the line through two points of the object's local space. Returns the pieces, or nothing when
  // the line does not really divide the outline (or the object is a template or already being destroyed).
  static std::vector<GameObject*> CutLocal(Sliceable2D& sliceable, Vector2 localFrom, Vector2 localTo);
  // The same with the line given by two world points.
  static std::vector<GameObject*> Cut(Sliceable2D& sliceable, Vector2 worldFrom, Vector2 worldTo);
};

}  // namespace jb
