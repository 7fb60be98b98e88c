#pragma once
// SliceBurst: on the object of a slice burst; destroys it once its particle system has stopped playing.

#include "platform/core/Component.h"

namespace jb {

class SliceBurst : public ComponentOf<SliceBurst> {
 public:
  void Update() override;
};

}  // namespace jb
