#pragma once
// AnimationValue: what a key of a track holds, one to four floats. A track's property decides how many are
// read: one for alpha and Euler z, two or three for positions and scales, four for a colour.

#include "platform/core/Math.h"

namespace jb {

struct AnimationValue {
  float x = 0, y = 0, z = 0, w = 0;
  int count = 0;  // how many components were given; lets a track widen a lone scale or fill a colour's alpha

  constexpr AnimationValue() = default;
  constexpr AnimationValue(float x_) : x(x_), count(1) {}  // NOLINT: a plain number is a value
  constexpr AnimationValue(float x_, float y_) : x(x_), y(y_), count(2) {}
  constexpr AnimationValue(float x_, float y_, float z_) : x(x_), y(y_), z(z_), count(3) {}
  constexpr AnimationValue(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_), count(4) {}
  constexpr AnimationValue(Vector2 v) : x(v.x), y(v.y), count(2) {}             // NOLINT
  constexpr AnimationValue(Vector3 v) : x(v.x), y(v.y), z(v.z), count(3) {}     // NOLINT
  constexpr AnimationValue(Color c) : x(c.r), y(c.g), z(c.b), w(c.a), count(4) {}  // NOLINT

  constexpr Vector2 vector2() const { return {x, y}; }
  constexpr Vector3 vector3() const { return {x, y, z}; }
  constexpr Color color() const { return {x, y, z, w}; }

  constexpr bool operator==(const AnimationValue& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

  // Component-wise; the count of the larger side is kept.
  static constexpr AnimationValue Lerp(const AnimationValue& a, const AnimationValue& b, float t) {
    AnimationValue r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    r.count = a.count > b.count ? a.count : b.count;
    return r;
  }
};

}  // namespace jb
