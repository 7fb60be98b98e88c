/*
 * Samples colours and values by scanning for the first key at or after t and blending from the key
 * before it, so both functions depend on ascending times.
 */
#include "platform/render/Gradient.h"

namespace jb {

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      const auto& [t0, c0] = keys[i - 1];
      const auto& [t1, c1] = keys[i];
      // With keys at 0.2 and 0.6, t = 0.3 blends by 0.1 / 0.4 = 0.25.
      return Color::Lerp(c0, c1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
    }
  return keys.back().second;
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      const auto& [t0, v0] = keys[i - 1];
      const auto& [t1, v1] = keys[i];
      return Lerp(v0, v1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
    }
  return keys.back().second;
}

}  // namespace jb
