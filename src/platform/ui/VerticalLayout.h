#pragma once
// VerticalLayout: stacks the active children of its object from the top down, each below the one before,
// with a gap between them; the children keep their own sizes. Children may come and go at any time.

#include "platform/core/Component.h"

namespace jb {

class VerticalLayout : public ComponentOf<VerticalLayout> {
 public:
  float spacing = 10;  // canvas pixels between two children
  float padding = 0;   // canvas pixels above the first child

  // Places the children now (it also runs late in every frame).
  void Arrange();
  void LateUpdate() override { Arrange(); }
};

}  // namespace jb
