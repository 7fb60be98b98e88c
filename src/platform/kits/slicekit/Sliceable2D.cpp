/*
 * Turns the object's collider into a polygon for cutting and keeps the list of handlers told about
 * a cut. LocalOutline relies on outlineCollider for its choice of shape, so a caller that reshapes
 * the collider must ask the same function to get the one the outline came from. Each handler is
 * stored with a Ref to its owner, which decides whether it still runs.
 */
#include "platform/kits/slicekit/Sliceable2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PolygonCollider2D.h"

namespace jb {

Sliceable2D::Sliceable2D(const Sliceable2D& other)
    : ComponentOf<Sliceable2D>(other),
      recalculateMass(other.recalculateMass),
      circleSegments(other.circleSegments),
      cutFace(other.cutFace),
      cutFaceDepth(other.cutFaceDepth) {}

void Sliceable2D::AddSliceResultHandler(Component& owner, SliceResultHandler handler) {
  // An empty function is dropped here, since calling one would throw.
  if (handler) handlers_.push_back({Ref<Component>(owner), std::move(handler)});
}

void Sliceable2D::RemoveSliceResultHandlers(const Component& owner) {
  // Entries whose owner is already gone are cleared out on the way.
  std::erase_if(handlers_, [&](const Handler& h) { return h.owner.get() == &owner || !h.owner; });
}

void Sliceable2D::NotifySliced(const SliceResult& result) {
  // A copy: a handler may register or remove handlers while the list is walked.
  const std::vector<Handler> handlers = handlers_;
  // The owner is tested just before each call, so one destroyed by an earlier handler is skipped.
  // A handler removed during the walk still runs this time if its owner lives.
  for (const Handler& h : handlers)
    if (h.owner) h.call(result);
}

Collider2D* Sliceable2D::outlineCollider() const {
  Collider2D* fallback = nullptr;
  for (const auto& c : gameObject().components()) {
    auto* collider = dynamic_cast<Collider2D*>(c.get());
    if (!collider || !collider->enabled()) continue;
    // A polygon wins even when it comes after a circle or box in the component list.
    if (dynamic_cast<PolygonCollider2D*>(collider)) return collider;
    if (!fallback && (dynamic_cast<CircleCollider2D*>(collider) || dynamic_cast<BoxCollider2D*>(collider)))
      fallback = collider;
  }
  return fallback;
}

std::vector<Vector2> Sliceable2D::LocalOutline() const {
  Collider2D* collider = outlineCollider();
  if (!collider) return {};
  // Added to every point here, so code that writes points back to a collider with this offset must
  // subtract it first.
  const Vector2 offset = collider->offset();
  std::vector<Vector2> pts;
  if (auto* poly = dynamic_cast<PolygonCollider2D*>(collider)) {
    pts.reserve(poly->points().size());
    for (Vector2 p : poly->points()) pts.push_back(p + offset);
  } else if (auto* box = dynamic_cast<BoxCollider2D*>(collider)) {
    const Vector2 h = box->size() * 0.5f;
    pts = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
           offset + Vector2{-h.x, h.y}};
  } else if (auto* circle = dynamic_cast<CircleCollider2D*>(collider)) {
    // Fewer than three points would enclose no area.
    const int n = std::max(circleSegments, 3);
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // With 24 segments the points are 15 degrees apart, from 0 to 345; the closing edge is
      // implied.
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      pts.push_back(offset + Vector2{std::cos(a), std::sin(a)} * circle->radius());
    }
  }
  return ConvexDecomposition::Clean(pts);
}

}  // namespace jb
