#include "platform/kits/slicekit/Slicer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/slicekit/PolygonCut.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/SlicedSpriteRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace jb {
namespace {

// The component of `copy` at the place `original` has on `whole` (Instantiate keeps the order).
template <class T> T* Counterpart(const GameObject& whole, const T* original, const GameObject& copy) {
  const auto& from = whole.components();
  const auto& to = copy.components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].get() == original) return dynamic_cast<T*>(to[i].get());
  return nullptr;
}

// Gives the piece its outline: the polygon collider takes the part; a circle or a box is replaced by one.
void ShapeCollider(GameObject& piece, Collider2D* collider, const std::vector<Vector2>& part) {
  if (!collider) return;
  const Vector2 offset = collider->offset();
  std::vector<Vector2> points;
  points.reserve(part.size());
  for (Vector2 p : part) points.push_back(p - offset);
  if (auto* poly = dynamic_cast<PolygonCollider2D*>(collider)) {
    poly->SetPoints(std::move(points));
    return;
  }
  // Off at once (its shapes leave the simulation now), gone at the end of the frame.
  collider->SetEnabled(false);
  piece.scene().Destroy(*collider);
  auto& replacement = piece.AddComponent<PolygonCollider2D>();
  replacement.SetIsTrigger(collider->isTrigger());
  replacement.SetFriction(collider->friction());
  replacement.SetBounciness(collider->bounciness());
  replacement.SetOffset(offset);
  replacement.SetPoints(std::move(points));
}

// Replaces the sprite renderer of a fresh piece by a sliced one; a piece of a piece already has one.
void ShapePicture(GameObject& piece, const std::vector<Vector2>& part, const Sliceable2D& whole, Vector2 from,
                  Vector2 to) {
  SlicedSpriteRenderer* sliced = piece.GetComponent<SlicedSpriteRenderer>();
  if (!sliced) {
    SpriteRenderer* sprite = piece.GetComponentInChildren<SpriteRenderer>(true);
    if (!sprite) return;
    sliced = &piece.AddComponent<SlicedSpriteRenderer>();
    sliced->CopyFrom(*sprite, piece.transform);
    sprite->SetEnabled(false);
    piece.scene().Destroy(*sprite);
  }
  sliced->SetOutline(part);
  sliced->AddCutFace(from, to, whole.cutFace, whole.cutFaceDepth);
}

}  // namespace

std::vector<GameObject*> Slicer::Cut(Sliceable2D& sliceable, Vector2 worldFrom, Vector2 worldTo) {
  const Transform& t = sliceable.transform();
  return CutLocal(sliceable, t.InverseTransformPoint(worldFrom).xy(), t.InverseTransformPoint(worldTo).xy());
}

std::vector<GameObject*> Slicer::CutLocal(Sliceable2D& sliceable, Vector2 localFrom, Vector2 localTo) {
  GameObject& whole = sliceable.gameObject();
  if (whole.isTemplate() || whole.isDestroying() || !whole.activeInHierarchy()) return {};
  const std::vector<Vector2> outline = sliceable.LocalOutline();
  if (outline.empty()) return {};
  const float wholeArea = PolygonCut::Area(outline);
  std::vector<Vector2> parts[2];
  PolygonCut::SplitByLine(outline, localFrom, localTo, parts[0], parts[1]);
  for (const auto& part : parts)
    if (part.empty() || PolygonCut::Area(part) < kMinShare * wholeArea) return {};

  Collider2D* wholeCollider = sliceable.outlineCollider();
  const Rigidbody2D* wholeBody = whole.GetComponent<Rigidbody2D>();
  const float wholeMass = wholeBody ? wholeBody->mass() : 0;
  const Vector2 wholeVelocity = wholeBody ? wholeBody->velocity() : Vector2{};
  const float wholeSpin = wholeBody ? wholeBody->angularVelocity() : 0;
  Scene& scene = whole.scene();

  SliceResult result;
  result.whole = &whole;
  result.from = whole.transform.TransformPoint(localFrom).xy();
  result.to = whole.transform.TransformPoint(localTo).xy();
  for (const auto& part : parts) {
    GameObject& piece = scene.Instantiate(whole, whole.parent());
    ShapeCollider(piece, Counterpart(whole, wholeCollider, piece), part);
    if (auto* body = Counterpart(whole, wholeBody, piece)) {
      if (sliceable.recalculateMass) body->SetMass(wholeMass * PolygonCut::Area(part) / wholeArea);
      // The new outline moves the body's centre of mass, and the simulation would turn the spin into extra
      // speed there: the piece carries the whole's motion as it was.
      body->SetVelocity(wholeVelocity);
      body->SetAngularVelocity(wholeSpin);
    }
    ShapePicture(piece, part, sliceable, localFrom, localTo);
    result.pieces.push_back(&piece);
  }

  if (auto* particles = whole.GetComponent<SliceParticles>()) {
    // Centred on the cut: the middle of the chord through the outline.
    std::vector<Vector2> chord;
    for (Vector2 p : parts[0])
      if (std::fabs(Vector2::Cross(localTo - localFrom, p - localFrom)) <= 1e-4f * (localTo - localFrom).magnitude())
        chord.push_back(p);
    const Vector2 middle = chord.empty() ? PolygonCut::Centroid(outline) : PolygonCut::Centroid(chord);
    particles->Play(whole.transform.TransformPoint(middle).xy());
  }
  // Out of the simulation now: until the end of the frame its body would still push the pieces lying in it
  // (a cut made outside Update is followed by fixed steps before the whole is gone).
  if (auto* body = whole.GetComponent<Rigidbody2D>()) body->SetSimulated(false);
  scene.Destroy(whole);
  sliceable.NotifySliced(result);
  return result.pieces;
}

}  // namespace jb
