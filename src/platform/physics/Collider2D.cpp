/*
 * Turns the pieces a subclass lists in BuildShapes into Box2D fixtures and keeps them in step with
 * the object. CreateFixtures hangs them on the nearest rigid body, or on a static body owned here,
 * and DestroyFixtures undoes that; built_ tells whether there is anything to undo. Offset, trigger
 * and scale changes go through Rebuild, while friction and bounciness are written into the live
 * fixtures. Before a step or a point query, PhysicsWorld pushes moved transforms, then refilters
 * changed layers, then rebuilds rescaled colliders.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace jb {
namespace {

uint64_t gNextSerial = 1;

b2Fixture* F(void* fixture) { return static_cast<b2Fixture*>(fixture); }
b2Body* B(void* body) { return static_cast<b2Body*>(body); }

// Box2D merges points closer than half its slop and refuses polygons with (almost) no area.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinPieceArea = 1e-6f;

// The points as Box2D would keep them, or empty when it could not make a polygon of them.
std::vector<b2Vec2> UsablePolygon(const std::vector<Vector2>& points) {
  std::vector<b2Vec2> out;
  for (Vector2 p : points) {
    bool unique = true;
    // Each point is compared with all points kept so far, not just the previous one, so
    // near-duplicates that are not neighbours merge too.
    for (const b2Vec2& q : out)
      if (b2DistanceSquared(q, b2Vec2(p.x, p.y)) < kWeldDistance * kWeldDistance) unique = false;
    if (unique) out.emplace_back(p.x, p.y);
  }
  // Checked here because b2PolygonShape::Set asserts on a bad count instead of reporting it.
  if (out.size() < 3 || out.size() > static_cast<size_t>(b2_maxPolygonVertices)) return {};
  std::vector<Vector2> welded;
  for (const b2Vec2& q : out) welded.push_back({q.x, q.y});
  // The sign is ignored since a mirroring scale such as (-1, 1) reverses the winding, and Set
  // builds its own hull anyway.
  if (std::fabs(ConvexDecomposition::SignedArea(welded)) < kMinPieceArea) return {};
  return out;
}

}  // namespace

Collider2D::Collider2D() : serial_(gNextSerial++) {}

// Run-time members keep their defaults, so two colliders never own the same fixtures. The new
// serial makes the copy count as the more recent one in point queries.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      offset_(other.offset_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      serial_(gNextSerial++) {}

Collider2D::~Collider2D() { DestroyFixtures(); }

// ---------------------------------------------------------------------------------------------------------
// Settings

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  // The offset is baked into the fixture vertices, so they have to be made anew.
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (void* f : fixtures_) F(f)->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (void* f : fixtures_) F(f)->SetRestitution(bounciness);
}

// ---------------------------------------------------------------------------------------------------------
// Queries

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The nearest object wins. Bodies marked dying_ are passed over, so the search goes on to the
  // next parent or ends with null.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
      if (!rb->dying_) return rb;
  return nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attachedTo_ ? attachedTo_ : FindRigidbody(); }

bool Collider2D::OverlapPoint(Vector2 point) const {
  const b2Vec2 p(point.x, point.y);
  // Fixtures of a disabled body still exist and would pass TestPoint, hence the IsEnabled check.
  for (void* f : fixtures_)
    if (F(f)->GetBody()->IsEnabled() && F(f)->TestPoint(p)) return true;
  return false;
}

Rect Collider2D::bounds() const {
  // Uses the shapes rather than the fixtures, so it also works while the collider is inactive.
  std::vector<Shape> shapes;
  BuildShapes(shapes);
  const Matrix4x4 m = transform().localToWorldMatrix();
  const Vector3 scale = transform().lossyScale();
  const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  auto grow = [&](Vector2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  for (const Shape& s : shapes) {
    if (s.circle)
      grow(m.MultiplyPoint(s.center + offset_).xy(), s.radius * radiusScale);
    else
      for (Vector2 p : s.points) grow(m.MultiplyPoint(p + offset_).xy(), 0);
  }
  // The box starts inside out, so lo.x is still above hi.x if no piece grew it; the result is then
  // an empty box at the object's position.
  if (lo.x > hi.x) {
    const Vector2 c = transform().position().xy();
    return {c.x, c.y, 0, 0};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---------------------------------------------------------------------------------------------------------
// Life of the pieces

void Collider2D::OnEnable() { CreateFixtures(); }
void Collider2D::OnDisable() { DestroyFixtures(); }

void Collider2D::OnDestroy() {
  // Must precede ReleaseCollider: destroying the fixtures ends their contacts and queues the
  // trigger exits that ReleaseCollider then delivers. world_ stays set for that call, and is null
  // if nothing was ever built.
  DestroyFixtures();
  if (world_) world_->ReleaseCollider(*this);
}

void Collider2D::CreateFixtures() {
  if (built_) DestroyFixtures();
  if (gameObject().isTemplate() || !gameObject().activeInHierarchy()) return;
  world_ = &scene().System<PhysicsWorld>();
  b2World& world = *static_cast<b2World*>(world_->native());

  // The shapes are laid out in the frame of the body that carries them: the rigid body's object (position
  // and rotation, no scale), or this object for a static collider of its own.
  b2Body* body = nullptr;
  Vector2 framePos;
  float frameAngle = 0;
  if (Rigidbody2D* rb = FindRigidbody()) {
    rb->EnsureBody();
    // Without a body the collider stays unbuilt, and DestroyFixtures has nothing to do.
    if (!rb->body_) return;
    body = B(rb->body_);
    attachedTo_ = rb;
    framePos = rb->transform().position().xy();
    frameAngle = rb->transform().eulerAngles().z * kDeg2Rad;
  } else {
    framePos = transform().position().xy();
    // Remembering the pose used here keeps PushTransformIfMoved idle until the object really
    // moves. The angle is kept in degrees, while Box2D takes radians.
    syncedPosition_ = framePos;
    syncedAngle_ = transform().eulerAngles().z;
    frameAngle = syncedAngle_ * kDeg2Rad;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(framePos.x, framePos.y);
    def.angle = frameAngle;
    body = world.CreateBody(&def);
    ownBody_ = body;
  }
  // Set before any piece is tried: even if all are refused, the static body and the world's list
  // entry need removing later, and a listed collider is rebuilt when its scale changes.
  built_ = true;
  world_->AddCollider(*this);
  builtScale_ = transform().lossyScale();
  builtLayer_ = gameObject().layer;

  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  // Undoes the frame's rotation after its position is subtracted. For a frame at (10, 0) turned 90
  // degrees, world point (10, 2) gives d = (0, 2), c = 0, s = -1, and so (2, 0) in the body.
  const float c = std::cos(-frameAngle), s = std::sin(-frameAngle);
  auto toBody = [&](Vector2 local) {
    const Vector2 d = toWorld.MultiplyPoint(local + offset_).xy() - framePos;
    return Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
  };
  // A circle cannot become an ellipse, so the larger axis counts: scale (2, -3) turns radius 0.5
  // into 1.5.
  const float radiusScale = std::max(std::fabs(builtScale_.x), std::fabs(builtScale_.y));

  std::vector<Shape> shapes;
  BuildShapes(shapes);
  int refused = 0;
  for (const Shape& shape : shapes) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (shape.circle) {
      const float r = shape.radius * radiusScale;
      // Written as a negated comparison so that a NaN radius is refused as well.
      if (!(r > b2_linearSlop)) {
        ++refused;
        continue;
      }
      const Vector2 p = toBody(shape.center);
      circle.m_p.Set(p.x, p.y);
      circle.m_radius = r;
      def.shape = &circle;
    } else {
      std::vector<Vector2> points;
      for (Vector2 p : shape.points) points.push_back(toBody(p));
      std::vector<b2Vec2> usable = UsablePolygon(points);
      if (usable.empty()) {
        ++refused;
        continue;
      }
      polygon.Set(usable.data(), static_cast<int32>(usable.size()));
      def.shape = &polygon;
    }
    def.density = 1;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // The contact filter, the listener and point queries get back to the collider through this
    // pointer, so no fixture may outlive it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so the locals may go out of scope.
    fixtures_.push_back(body->CreateFixture(&def));
  }
  if (refused > 0)
    Log::Warning("collider on '", gameObject().name, "': ", refused, " of ", shapes.size(),
                 " pieces are too small for the simulation at scale (", builtScale_.x, ", ", builtScale_.y,
                 ") and are left out");
  // Comes after the last piece because Box2D recomputes the body's mass whenever a fixture with
  // density is added.
  if (attachedTo_) attachedTo_->ApplyMass();
}

void Collider2D::DestroyFixtures() {
  if (!built_) return;
  built_ = false;
  b2World& world = *static_cast<b2World*>(world_->native());
  if (ownBody_) {
    world.DestroyBody(B(ownBody_));  // its fixtures with it
    ownBody_ = nullptr;
  } else if (attachedTo_ && attachedTo_->body_) {
    // Skipped when the rigid body has no b2Body any more; the fixture pointers are then just
    // dropped.
    b2Body* body = B(attachedTo_->body_);
    for (void* f : fixtures_) body->DestroyFixture(F(f));
    attachedTo_->ApplyMass();
  }
  fixtures_.clear();
  attachedTo_ = nullptr;
  world_->RemoveCollider(*this);
}

void Collider2D::Rebuild() {
  if (!built_) return;
  PhysicsWorld* world = world_;
  // Exits caused by the teardown are held rather than queued. If the new pieces touch the same
  // collider in the next step the exit is dropped, otherwise FixedStep delivers it.
  world->SuspendExits({this});
  DestroyFixtures();
  CreateFixtures();
  world->ResumeExits();
}

// ---------------------------------------------------------------------------------------------------------
// The world's side of a step

void Collider2D::PushTransformIfMoved() {
  // Shapes on a rigid body move with that body, so just a static collider's own body is pushed.
  if (!ownBody_) return;
  const Vector2 p = transform().position().xy();
  const float angle = transform().eulerAngles().z;
  if (p == syncedPosition_ && angle == syncedAngle_) return;
  B(ownBody_)->SetTransform(b2Vec2(p.x, p.y), angle * kDeg2Rad);
  syncedPosition_ = p;
  syncedAngle_ = angle;
}

// Scale is baked into the vertices, so no SetTransform can apply it.
bool Collider2D::NeedsRebuild() const { return built_ && !(transform().lossyScale() == builtScale_); }

void Collider2D::RefilterIfLayerChanged() {
  if (gameObject().layer == builtLayer_) return;
  builtLayer_ = gameObject().layer;
  Refilter();
}

void Collider2D::Refilter() {
  // Box2D does not ask the filter again for existing contacts unless they are flagged, which
  // Refilter does.
  for (void* f : fixtures_) F(f)->Refilter();
}

}  // namespace jb
