#pragma once
// BoxCollider2D: a rectangle of the given size centred on the offset.

#include "platform/physics/Collider2D.h"

namespace jb {

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);  // a side that is not positive gives no shape and a warning

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace jb
