#pragma once
// CoinsCountBase: what the session needs of CoinsCount, declared by the session and implemented by
// customers/CoinsCount; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// The animated money counter: it counts a grant in, coin by coin.
class CoinsCountBase : public Component {
 public:
  float currentMoney = 0;  // still to count in: owed to the player, so a save adds it to the money
  virtual void AddCoins(float ammount) = 0;
};

}  // namespace jb
