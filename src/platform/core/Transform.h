#pragma once
// Position, rotation and scale of a scene object relative to its parent.

#include "platform/core/Math.h"

namespace jb {

class GameObject;

class Transform {
 public:
  Vector3 localPosition{};
  Vector3 localEulerAngles{};  // degrees about x, y and z; y turns a sprite about its vertical axis
  Vector3 localScale{1, 1, 1};

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  // The sum of the Euler angles up the hierarchy: exact for rotations in the screen plane.
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 world);
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return localToWorldMatrix().MultiplyVector(local); }

  void Translate(Vector3 delta) { localPosition += delta; }
  void Rotate(float zDegrees) { localEulerAngles.z += zDegrees; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace jb
