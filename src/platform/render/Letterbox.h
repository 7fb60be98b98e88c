#pragma once
// Letterbox: where the portrait 1080 x 1920 logical screen sits inside a window of any size.
// The logical screen is scaled uniformly to fit and centred; the bars around it stay black.

#include "platform/core/Math.h"

namespace jb {

struct Letterbox {
  float scale = 1;              // output pixels per logical pixel
  float offsetX = 0, offsetY = 0;  // top-left corner of the logical screen in output pixels
  int outputWidth = 0, outputHeight = 0;

  static constexpr float kLogicalWidth = 1080, kLogicalHeight = 1920;

  // The fit for an output of this many pixels; a degenerate output (0 or less) gives scale 0.
  static Letterbox Fit(int outputWidth, int outputHeight);

  // Output pixels (top-left origin, y down) to logical pixels (bottom-left origin, y up). Points in the bars
  // map outside 0..1080 x 0..1920; callers that need the screen clamp them.
  Vector2 OutputToLogical(Vector2 output) const;
  // Logical pixels (bottom-left, y up) to output pixels (top-left, y down).
  Vector2 LogicalToOutput(Vector2 logical) const;
  // The logical screen as an output rectangle (x, y = top-left corner).
  Rect viewport() const { return {offsetX, offsetY, kLogicalWidth * scale, kLogicalHeight * scale}; }
};

}  // namespace jb
