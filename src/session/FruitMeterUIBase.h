#pragma once
// FruitMeterUIBase: what the session needs of FruitMeterUI, declared by the session and implemented by
// customers/FruitMeterUI; the scene builder hands the component to the session (see GameManager.h).

#include <string>

#include "platform/core/Component.h"
#include "records/GameRecords.h"

namespace jb {

// One kind's fruit meter, made from a template for every kind of the open order.
class FruitMeterUIBase : public Component {
 public:
  FruitType fruitType = FruitType::ManzanaRoja;
  float maximum = 1;  // the mass that fills the bar (the kind's FruitLimit)

  // Shows the kind's icon, given by the path of its picture.
  virtual void UpdateImage(const std::string& spritePath) = 0;
  // The bar's window: (target - range) / maximum to (target + range) / maximum. Set `maximum` first.
  virtual void SetTargetRange(float target, float range) = 0;
};

}  // namespace jb
