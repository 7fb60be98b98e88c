#pragma once
// Gradient and Curve: a few keys over 0..1, evaluated by linear interpolation (clamped at the ends).

#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace jb {

struct Gradient {
  std::vector<std::pair<float, Color>> keys;  // (time 0..1, colour), in ascending time
  // White when there are no keys.
  Color Evaluate(float t) const;
};

struct Curve {
  std::vector<std::pair<float, float>> keys;  // (time 0..1, value), in ascending time
  // 1 when there are no keys.
  float Evaluate(float t) const;
};

}  // namespace jb
