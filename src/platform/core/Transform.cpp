/*
 * Works out world position, rotation and scale by walking up the parents on each call. No result
 * is cached, so a moved parent shows at once and the cost grows with depth. The setters turn a
 * world value back into the parent's space.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace jb {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localEulerAngles, localScale);
  const Transform* p = parent();
  // The parent's matrix stands on the left, so a point passes through the local transform first.
  return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->worldToLocalMatrix().MultiplyPoint(world) : world;
}

Vector3 Transform::eulerAngles() const {
  const Transform* p = parent();
  return p ? p->eulerAngles() + localEulerAngles : localEulerAngles;
}

// With the parent at 30 degrees, a world angle of 90 is stored as 60.
void Transform::SetEulerAngles(Vector3 world) {
  const Transform* p = parent();
  localEulerAngles = p ? world - p->eulerAngles() : world;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale;
  const Vector3 ps = p->lossyScale();
  return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

}  // namespace jb
