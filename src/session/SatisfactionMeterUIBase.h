#pragma once
// SatisfactionMeterUIBase: what the session needs of SatisfactionMeterUI, declared by the session and implemented by
// customers/SatisfactionMeterUI; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace jb {

// The satisfaction bar beside the customer's picture.
class SatisfactionMeterUIBase : public Component {
 public:
  float maximum = 1;  // every mass and target is divided by it

  // A new order is served: the bar back to the middle, with the given picture (invalid: the open order's).
  virtual void ResetSatisfaction(const Sprite& avatar) = 0;
  // Judges the open order's tally again and shows it.
  virtual void Calculate() = 0;
};

}  // namespace jb
