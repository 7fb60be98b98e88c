/*
 * Fits the logical screen into an output by a single scale and two offsets, then uses those to
 * convert points both ways, flipping y.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace jb {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
  Letterbox box;
  box.outputWidth = outputWidth;
  box.outputHeight = outputHeight;
  if (outputWidth <= 0 || outputHeight <= 0) {
    box.scale = 0;
    return box;
  }
  const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
  // The tighter axis decides: 1920 x 1080 gives min(1.78, 0.5625), a screen 607.5 wide with side
  // bars of 656.25.
  box.scale = std::min(w / kLogicalWidth, h / kLogicalHeight);
  box.offsetX = (w - kLogicalWidth * box.scale) / 2;
  box.offsetY = (h - kLogicalHeight * box.scale) / 2;
  return box;
}

Vector2 Letterbox::OutputToLogical(Vector2 output) const {
  if (scale <= 0) return {};
  return {(output.x - offsetX) / scale, kLogicalHeight - (output.y - offsetY) / scale};
}

Vector2 Letterbox::LogicalToOutput(Vector2 logical) const {
  return {offsetX + logical.x * scale, offsetY + (kLogicalHeight - logical.y) * scale};
}

}  // namespace jb
