#pragma once
// Rigidbody2D: puts its object (and the colliders on it and its children) under the physics simulation.
//
// The body is made from the object's world transform when the component becomes active, disabled with the
// object and destroyed with the component. Settings can be changed at any time, also before the body exists.
// Angles are in degrees and angular velocity in degrees per second; mass is always the one set here.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  // Copies the settings and the motion; the copy makes its own body when it becomes active.
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);  // false makes the body dynamic

  float mass() const { return mass_; }
  // The inertia follows the mass, the centre of mass stays; a mass that is not positive is refused.
  void SetMass(float mass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Off: the body and its colliders take no part in the simulation (triggers report an exit).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise positive
  void SetAngularVelocity(float degreesPerSecond);

  // Force: the velocity changes by force x fixed step / mass at the next step. Impulse: by force / mass now.
  // Only dynamic bodies respond.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Like AddForce, with the rotational inertia in place of the mass; the result is in degrees per second.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  Vector2 position() const;  // of the body, in world space
  float rotation() const;    // degrees
  // Moves the body to the point during the next step, pushing through what lies between (setting the
  // transform teleports instead); its velocity is as before afterwards. A move of more than about 2 m in one
  // step is more than the simulation sweeps: that one is a jump.
  void MovePosition(Vector2 position);

  bool hasBody() const { return body_ != nullptr; }
  // The colliders whose shapes this body carries.
  std::vector<Collider2D*> attachedColliders() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void EnsureBody();
  void DestroyBody();
  void ApplyMass();
  void RefreshEnabled();
  void PushTransformIfMoved();
  void BeginMove();
  void EndMove();
  void WriteBack();
  void RememberTransform();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  bool simulated_ = true;
  Vector2 velocity_{};        // kept while there is no body
  float angularVelocity_ = 0; // degrees per second, likewise

  // Run-time state, never copied.
  void* body_ = nullptr;  // b2Body
  PhysicsWorld* world_ = nullptr;
  bool dying_ = false;
  Vector2 syncedPosition_{};  // the transform as last given to or taken from the body
  float syncedAngle_ = 0;
  bool moving_ = false;
  Vector2 moveTarget_{};
  Vector2 velocityBeforeMove_{};
};

}  // namespace jb
