#pragma once
// SliceResult: what one cut made, handed to every slice-result handler of the object that was cut.

#include <vector>

#include "platform/core/Math.h"

namespace jb {

class GameObject;

struct SliceResult {
  // The new objects, one per part of the outline; valid while the handlers run (keep a Ref for longer).
  std::vector<GameObject*> pieces;
  // The object that was cut; already queued for destruction.
  GameObject* whole = nullptr;
  // The cut line in world space, from where the swipe came in to where it left.
  Vector2 from{}, to{};
};

}  // namespace jb
