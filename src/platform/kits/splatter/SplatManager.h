#pragma once
// SplatManager: paints bursts of coloured splats into one persistent layer drawn behind the play, so the
// number of splats painted never changes what a frame costs. The game only ever spawns; it never clears.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class SplatManager : public ComponentOf<SplatManager> {
 public:
  // Paints a burst of splats of `color` around the world position, in all directions, with the defaults.
  void Spawn(Vector3 worldPosition, Color color);
};

}  // namespace jb
