#pragma once
// CalculateMass: on the blender's trigger area; weighs what falls in. A fruit (or a piece of one) adds its
// body's mass to the open order's tally of its kind while it is inside, and takes it back when it leaves; a
// hazard heavier than 0.1 adds its damage (half of it below 0.5) each time it comes in. After every report
// the session has the satisfaction meter judge the tally again.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class CalculateMass : public ComponentOf<CalculateMass> {
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  void UpdateMass(Collider2D& collision, bool add);
};

}  // namespace jb
