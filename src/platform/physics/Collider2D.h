#pragma once
// Collider2D: the shape of an object for the physics simulation; the base of the circle, box and polygon.
//
// A collider belongs to the nearest Rigidbody2D on its object or a parent; with none it is static. The
// transform's scale (and the offset) apply to the shape. A trigger collider is passed through and reports
// OnTriggerEnter2D / OnTriggerExit2D to the components of both sides instead.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D();
  // Copies the settings; the copy makes its own shapes when it becomes active.
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }  // in the object's local space, before scale
  void SetOffset(Vector2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }  // restitution, 0 to 1
  void SetBounciness(float bounciness);

  // The body this collider's shapes ride on, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the shape, from the current transform.
  Rect bounds() const;
  // Whether the world point lies inside the shape as the simulation has it; false while inactive.
  bool OverlapPoint(Vector2 point) const;
  // How many convex pieces the simulation holds for this collider (0 while inactive).
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  // Creation order, for "most recently created" among overlapping colliders.
  uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // One convex piece in the object's local space, before the offset: a circle or a polygon.
  struct Shape {
    bool circle = false;
    Vector2 center{};
    float radius = 0;
    std::vector<Vector2> points;
  };
  virtual void BuildShapes(std::vector<Shape>& out) const = 0;
  // After a shape setting changed: the pieces are made again, without exit and re-enter events.
  void Rebuild();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  Rigidbody2D* FindRigidbody() const;
  void CreateFixtures();
  void DestroyFixtures();
  void PushTransformIfMoved();
  bool NeedsRebuild() const;
  void RefilterIfLayerChanged();
  void Refilter();

  bool isTrigger_ = false;
  Vector2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;

  // Run-time state, never copied.
  uint64_t serial_ = 0;
  bool built_ = false;           // the simulation holds this collider (it may still have no valid piece)
  std::vector<void*> fixtures_;  // b2Fixture
  void* ownBody_ = nullptr;      // b2Body of a static collider
  Rigidbody2D* attachedTo_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  Vector3 builtScale_{1, 1, 1};
  int builtLayer_ = 0;
  Vector2 syncedPosition_{};
  float syncedAngle_ = 0;
};

}  // namespace jb
