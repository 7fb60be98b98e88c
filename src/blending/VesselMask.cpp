#include "blending/VesselMask.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteShape.h"

namespace jb {
namespace {

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

float VesselMask::HalfWidthAt(float y) const {
  const float height = brimY - floorY;
  // Written as a negation so that a NaN height also takes the floor's width instead of dividing.
  if (!(std::fabs(height) > 1e-6f)) return floorHalfWidth;
  const float k = (y - floorY) / height;
  return std::max(0.0f, floorHalfWidth + (brimHalfWidth - floorHalfWidth) * k);
}

Vector2 VesselMask::Fit(Vector2 local, float restX) const {
  const Transform& t = gameObject().transform;
  const float sy = t.localScale.y;
  const float sx = t.localScale.x;
  // The point's height in the vessel, kept between the floor and the brim.
  float y = t.localPosition.y + local.y * sy;
  y = std::clamp(y, std::min(floorY, brimY), std::max(floorY, brimY));
  // A point built at x 0.5 in a shape of half width 1 lands at 0.75 where the vessel's half width
  // is 1.5.
  const float share = restHalfWidth_ > 0 ? std::clamp(restX / restHalfWidth_, -1.0f, 1.0f) : 0.0f;
  const float x = (share * HalfWidthAt(y) - t.localPosition.x) / (sx != 0 ? sx : 1.0f);
  // An empty vessel (scale 0) keeps the point where it was: nothing is drawn then anyway.
  const float ly = sy != 0 ? (y - t.localPosition.y) / sy : local.y;
  return {x, ly};
}

Vector2 VesselMask::Inside(Vector2 local) const {
  const Transform& t = gameObject().transform;
  const float sy = t.localScale.y;
  const float sx = t.localScale.x != 0 ? t.localScale.x : 1.0f;
  const float y = std::clamp(t.localPosition.y + local.y * sy, std::min(floorY, brimY), std::max(floorY, brimY));
  const float half = HalfWidthAt(y);
  const float x = std::clamp(t.localPosition.x + local.x * sx, -half, half);
  return {(x - t.localPosition.x) / sx, sy != 0 ? (y - t.localPosition.y) / sy : local.y};
}

void VesselMask::Start() {
  restX_.clear();
  given_.clear();
  written_.clear();
  restHalfWidth_ = 0;
  SpriteShape* shape = GetComponent<SpriteShape>();
  if (!shape) return;
  for (SplinePoint& p : shape->points) {
    if (!p.hasTangents) {
      p.hasTangents = true;
      p.leftTangent = p.rightTangent = {};
    }
    restX_.push_back(p.position.x);
    given_.push_back({p.position, p.leftTangent, p.rightTangent});
    restHalfWidth_ = std::max(restHalfWidth_, std::fabs(p.position.x));
  }
  written_ = given_;
}

void VesselMask::LateUpdate() {
  SpriteShape* shape = GetComponent<SpriteShape>();
  if (!shape || restX_.size() != shape->points.size()) return;
  for (size_t k = 0; k < shape->points.size(); ++k) {
    SplinePoint& p = shape->points[k];
    Given& given = given_[k];
    Given& written = written_[k];
    if (!Same(p.position, written.position)) given.position = p.position;
    if (!Same(p.leftTangent, written.left)) given.left = p.leftTangent;
    if (!Same(p.rightTangent, written.right)) given.right = p.rightTangent;
    written.position = Fit(given.position, restX_[k]);
    // The handles keep their length and direction as far as the vessel lets them.
    written.left = Inside(written.position + given.left) - written.position;
    written.right = Inside(written.position + given.right) - written.position;
    p.position = written.position;
    p.leftTangent = written.left;
    p.rightTangent = written.right;
    p.hasTangents = true;
  }
}

}  // namespace jb
