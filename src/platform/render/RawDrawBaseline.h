#pragma once
// RawDrawBaseline: sprites drawn straight through SDL (one copy each, no sorting, no transforms) into the open
// display. The yardstick the render benchmark compares RenderSystem with; not for game code.

#include <span>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace jb {

class RawDrawBaseline {
 public:
  // Clears the output, then copies `texture` into each rectangle (output pixels, top-left origin).
  // False with no display.
  static bool DrawFrame(const Texture& texture, std::span<const Rect> outputRects, std::span<const float> rotations);
};

}  // namespace jb
