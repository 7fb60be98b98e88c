/*
 * Mirrors one component and its transform in a Box2D body. The body lives from EnsureBody to
 * DestroyBody; outside that span the fields hold settings and motion, and the next body is seeded
 * from them. Collider fixtures hang on the body, so creating or destroying it also moves colliders
 * between bodies. Around a world step, PushTransformIfMoved and BeginMove feed the body
 * beforehand, while EndMove and WriteBack restore its settings and copy the result out afterwards.
 * The synced position and angle tell a transform moved by code from one written here.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace jb {
namespace {

b2Body* B(void* body) { return static_cast<b2Body*>(body); }

b2BodyType NativeType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  // Reached only by a value outside the enum, since the switch handles all three types.
  return b2_dynamicBody;
}

// A body with no shape still turns under torque: it spins like a disc of half a metre radius.
constexpr float kShapelessInertiaPerKg = 0.5f * 0.5f * 0.5f;

}  // namespace

// Motion is read through the accessors because the velocity fields go stale while the other
// component has a body. The run-time fields keep their defaults, so two components never share a
// body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other),
      bodyType_(other.bodyType_),
      mass_(other.mass_),
      gravityScale_(other.gravityScale_),
      simulated_(other.simulated_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

// Does nothing if OnDestroy has already released the body.
Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

// ---------------------------------------------------------------------------------------------------------
// Life of the body

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
  // Awake makes no body while the object is inactive, so this may be the first call that succeeds.
  EnsureBody();
  PushTransformIfMoved();  // it may have been moved while it was inactive
  RefreshEnabled();
}

void Rigidbody2D::OnDisable() { RefreshEnabled(); }

void Rigidbody2D::OnDestroy() {
  // Set first: it makes DestroyBody give the remaining colliders new fixtures, and it stops
  // EnsureBody from making another body.
  dying_ = true;
  DestroyBody();
}

void Rigidbody2D::EnsureBody() {
  if (body_ || dying_ || gameObject().isTemplate() || !gameObject().activeInHierarchy()) return;
  world_ = &scene().System<PhysicsWorld>();
  b2World& world = *static_cast<b2World*>(world_->native());
  b2BodyDef def;
  def.type = NativeType(bodyType_);
  const Vector2 p = transform().position().xy();
  def.position.Set(p.x, p.y);
  def.angle = transform().eulerAngles().z * kDeg2Rad;
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.gravityScale = gravityScale_;
  // The guard above looks only at the object, so a disabled component on an active object gets a
  // body that starts disabled.
  def.enabled = simulated_ && isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.CreateBody(&def);
  // Without this the next PushTransformIfMoved would compare against old values and teleport the
  // new body.
  RememberTransform();
  world_->AddBody(*this);
  ApplyMass();
  // Colliders already in place (static so far) ride on this body from now on.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    if (c->built_ && c->attachedTo_ != this && c->FindRigidbody() == this) c->Rebuild();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  b2Body* body = B(body_);
  // Collected while body_ is still set; afterwards attachedColliders returns an empty list.
  std::vector<Collider2D*> riders = attachedColliders();
  for (Collider2D* c : riders) {
    c->fixtures_.clear();  // freed with the body
    c->attachedTo_ = nullptr;
    c->built_ = false;
    world_->RemoveCollider(*c);
  }
  world_->RemoveBody(*this);
  // The accessors read the live body here. Once body_ is null they would only return these same
  // fields, and the motion would be lost.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Cleared before the native call, because Box2D reports ending contacts while it destroys a
  // body; queries made from there get the stored values.
  body_ = nullptr;
  static_cast<b2World*>(world_->native())->DestroyBody(body);
  // Colliders that stay (only this component went): static now, or on a body further up.
  if (dying_)
    for (Collider2D* c : riders)
      if (c->isActiveAndEnabled()) c->CreateFixtures();
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
  std::vector<Collider2D*> out;
  if (!body_) return out;
  for (b2Fixture* f = B(body_)->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    // A collider made of several convex pieces has one fixture per piece, all pointing to it, so
    // three pieces still give one entry.
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

void Rigidbody2D::RefreshEnabled() {
  if (body_) B(body_)->SetEnabled(simulated_ && isActiveAndEnabled());
}

void Rigidbody2D::ApplyMass() {
  // Other types have no mass in Box2D; SetBodyType calls this again when the body turns dynamic.
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  b2Body* body = B(body_);
  body->ResetMassData();  // the shapes' own mass, centre and inertia
  b2MassData data;
  body->GetMassData(&data);
  if (body->GetFixtureList() && data.mass > 0 && data.I > 0) {
    // Shapes weighing 4 with inertia 2, under a set mass of 1, end up with inertia 2 * 1 / 4 =
    // 0.5.
    data.I *= mass_ / data.mass;  // about the body's origin; the centre stays, so this scales the inertia
  } else {
    data.center.SetZero();
    // A mass of 2 gives 2 * 0.125 = 0.25, so torque has something to act against.
    data.I = mass_ * kShapelessInertiaPerKg;
  }
  data.mass = mass_;
  body->SetMassData(&data);
}

// ---------------------------------------------------------------------------------------------------------
// Settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  // The body's contacts are remade, which is no reason to report trigger exits.
  world_->SuspendExits(attachedColliders());
  B(body_)->SetType(NativeType(type));
  world_->ResumeExits();
  // SetType recomputes the mass from the shapes, so the configured mass has to be put back.
  ApplyMass();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused too; infinity needs the second test.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody2D on '", gameObject().name, "': mass ", mass, " is not positive; it stays ", mass_);
    return;
  }
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  // During a move gravity is held at zero; EndMove applies the stored scale instead.
  if (body_ && !moving_) B(body_)->SetGravityScale(scale);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  RefreshEnabled();
}

// ---------------------------------------------------------------------------------------------------------
// Motion

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = B(body_)->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (!body_) return;
  // EndMove restores this value, so without the update a velocity set during a move would be lost.
  if (moving_) velocityBeforeMove_ = velocity;
  B(body_)->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? B(body_)->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) B(body_)->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  if (!body_) {
    // Inactive: an impulse still changes the velocity it will start with; a force has no step to act in.
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    return;
  }
  const b2Vec2 f(force.x, force.y);
  // The last argument wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Force)
    B(body_)->ApplyForceToCenter(f, true);
  else
    B(body_)->ApplyLinearImpulseToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (bodyType_ != RigidbodyType2D::Dynamic || !body_) return;
  if (mode == ForceMode2D::Force)
    B(body_)->ApplyTorque(torque, true);
  else
    B(body_)->ApplyAngularImpulse(torque, true);
}

// Reads the body, so a transform moved by code shows up here only after it has been pushed.
Vector2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  const b2Vec2 p = B(body_)->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return body_ ? B(body_)->GetAngle() * kRad2Deg : transform().eulerAngles().z;
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!body_ || bodyType_ == RigidbodyType2D::Static) {
    // Nothing to sweep: place it (a static body follows its transform at the next step).
    const Vector3 now = transform().position();
    transform().SetPosition({target.x, target.y, now.z});
    return;
  }
  // A second call before the step replaces only the target; the velocity to restore stays the one
  // from before the first call.
  if (!moving_) velocityBeforeMove_ = velocity();
  moving_ = true;
  moveTarget_ = target;
}

// ---------------------------------------------------------------------------------------------------------
// The world's side of a step

void Rigidbody2D::RememberTransform() {
  syncedPosition_ = transform().position().xy();
  syncedAngle_ = transform().eulerAngles().z;
}

void Rigidbody2D::PushTransformIfMoved() {
  if (!body_) return;
  const Vector2 p = transform().position().xy();
  const float angle = transform().eulerAngles().z;
  // Exact comparison works because the synced values came from the same getters. Pushing
  // regardless would wake resting bodies at every sync.
  if (p == syncedPosition_ && angle == syncedAngle_) return;
  b2Body* body = B(body_);
  body->SetTransform(b2Vec2(p.x, p.y), angle * kDeg2Rad);
  // SetTransform does not wake a body, so a sleeping one would hang at its new place.
  if (bodyType_ != RigidbodyType2D::Static) body->SetAwake(true);
  syncedPosition_ = p;
  syncedAngle_ = angle;
}

void Rigidbody2D::BeginMove() {
  if (!moving_ || !body_) return;
  b2Body* body = B(body_);
  const b2Vec2 target(moveTarget_.x, moveTarget_.y);
  const b2Vec2 toTarget = target - body->GetPosition();
  // With Box2D's default limit of 2 units the threshold is 1.9, leaving a margin below the cap.
  if (toTarget.Length() > 0.95f * b2_maxTranslation) {
    // Box2D caps the travel of one step; a longer move would stop short, so it is a jump instead.
    body->SetTransform(target, body->GetAngle());
    // No velocity and no gravity, so the step does not carry the body off the target it was just
    // placed on.
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetGravityScale(0);
    body->SetAwake(true);
    return;
  }
  // The speed that covers the distance in exactly one step: 0.5 units with a step of 0.02 s gives
  // 25 units per second. A contact can still stop the body short.
  body->SetLinearVelocity((1.0f / Time::fixedDeltaTime()) * toTarget);
  body->SetGravityScale(0);  // straight to the point, gravity or not
  body->SetAwake(true);
}

void Rigidbody2D::EndMove() {
  if (!moving_) return;
  // Cleared before the body check, so a move whose body has gone does not linger.
  moving_ = false;
  if (!body_) return;
  B(body_)->SetLinearVelocity(b2Vec2(velocityBeforeMove_.x, velocityBeforeMove_.y));
  B(body_)->SetGravityScale(gravityScale_);
}

void Rigidbody2D::WriteBack() {
  if (!body_ || bodyType_ == RigidbodyType2D::Static) return;
  b2Body* body = B(body_);
  if (!body->IsEnabled()) return;
  const b2Vec2 p = body->GetPosition();
  const float angle = body->GetAngle() * kRad2Deg;
  // A resting body leaves its transform untouched.
  if (p.x == syncedPosition_.x && p.y == syncedPosition_.y && angle == syncedAngle_) return;
  Transform& t = transform();
  const Vector3 worldPos = t.position();
  // Only x, y and the z rotation belong to the simulation; depth and the other two angles are
  // kept.
  t.SetPosition({p.x, p.y, worldPos.z});
  const Vector3 worldEuler = t.eulerAngles();
  t.SetEulerAngles({worldEuler.x, worldEuler.y, angle});
  // Marks this write as already known, or the next push would take it for a move made by code.
  RememberTransform();
}

}  // namespace jb
