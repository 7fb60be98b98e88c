#pragma once
// Hazzard: marks a thrown object that is not an ingredient; what falls into the blender adds its damage.

#include "platform/core/Component.h"

namespace jb {

class Hazzard : public ComponentOf<Hazzard> {
 public:
  float damage = 0;
};

}  // namespace jb
