#pragma once
// FruitCountBase: what the session needs of FruitCount, declared by the session and implemented by
// customers/FruitCount; the scene builder hands the component to the session (see GameManager.h).

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

// The animated fruit counter: it counts a grant or a purchase in, unit by unit.
class FruitCountBase : public Component {
 public:
  int32_t currentFruits = 0;  // still to count in: owed to the player, so a save adds it to the stock
  virtual void AddFruits(int32_t ammount) = 0;
};

}  // namespace jb
