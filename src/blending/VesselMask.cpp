/*
 * Refits the points of a juice shape to the walls of its vessel once the frame's updates are done.
 * Start records where the points were built and how wide the shape is; LateUpdate picks up points
 * moved since its last write and passes them all through Fit, which takes the width at each height
 * from HalfWidthAt.
 */
#include "blending/VesselMask.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteShape.h"

namespace jb {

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

void VesselMask::Start() {
  restX_.clear();
  given_.clear();
  written_.clear();
  restHalfWidth_ = 0;
  const SpriteShape* shape = GetComponent<SpriteShape>();
  if (!shape) return;
  for (int i = 0; i < shape->pointCount(); ++i) {
    restX_.push_back(shape->GetPosition(i).x);
    given_.push_back(shape->GetPosition(i));
    written_.push_back(shape->GetPosition(i));
    restHalfWidth_ = std::max(restHalfWidth_, std::fabs(shape->GetPosition(i).x));
  }
}

void VesselMask::LateUpdate() {
  SpriteShape* shape = GetComponent<SpriteShape>();
  // The lists are indexed by point, so a shape whose point count differs from the one Start
  // recorded is left alone.
  if (!shape || static_cast<int>(restX_.size()) != shape->pointCount()) return;
  for (int i = 0; i < shape->pointCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    const Vector2 now = shape->GetPosition(i);
    if (now.x != written_[k].x || now.y != written_[k].y) given_[k] = now;
    written_[k] = Fit(given_[k], restX_[k]);
    shape->SetPosition(i, written_[k]);
  }
}

}  // namespace jb
