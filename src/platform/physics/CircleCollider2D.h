#pragma once
// CircleCollider2D: a circle about the offset; the larger of the x and y scale applies to the radius.

#include "platform/physics/Collider2D.h"

namespace jb {

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);  // a radius that is not positive gives no shape and a warning

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace jb
