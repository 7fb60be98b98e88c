#pragma once
// Mixer: the blender. This first form keeps the tap button's rule (mixing is possible at a tally of 2 or
// more); mixing, the juice picture and pouring come with the blender's own work.

#include "platform/core/Component.h"

namespace jb {

class Mixer : public ComponentOf<Mixer> {
 public:
  // The blender's tap button reacts exactly while this is set.
  void SetEnableMix(bool enabled) { mixEnabled_ = enabled; }
  bool mixEnabled() const { return mixEnabled_; }

 private:
  bool mixEnabled_ = false;
};

}  // namespace jb
