#pragma once
// PhysicsWorld: the scene's 2D simulation (Box2D inside). Reached as scene.System<PhysicsWorld>().
//
// Once per fixed step: transforms moved by code (static and kinematic bodies, teleported dynamic ones) are
// pushed into the simulation, the world steps, dynamic and moving kinematic bodies write their position and z
// rotation back, then the trigger enters and exits of the step are delivered. Box2D is never touched from
// inside its own callbacks: events are collected first and delivered after the step, so a callback may destroy
// objects, create bodies or change velocities. Nothing is delivered while the scene is torn down.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace jb {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);  // (0, -9.81) by default; wakes every body

  void FixedStep() override;
  void OnTeardownBegin() override;
  void OnTeardownEnd() override;

  // Pushes transforms moved by code into the simulation (point queries do this first).
  void SyncTransforms();
  // After the layer matrix changed: contacts between layers are checked again at the next step.
  void RefilterAll();

  // See Physics2D::OverlapPoint: of several colliders under the point, the most recently created.
  Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers);
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask, bool includeTriggers);

  int bodyCount() const;         // bodies in the simulation, static collider bodies included
  int pendingTriggerEvents() const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Impl;
  class Listener;
  class Filter;

  void* native();  // the b2World
  bool suppressed() const;
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  // While held, the named colliders' contacts that end are not reported as exits unless they are still apart
  // after the next step (their fixtures are being rebuilt, not removed).
  void SuspendExits(const std::vector<Collider2D*>& colliders);
  void ResumeExits();
  // Before a collider's memory goes: deliver the pending events that name it, and those before them.
  void ReleaseCollider(Collider2D& collider);
  void DeliverPending(size_t count);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jb
