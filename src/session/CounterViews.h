#pragma once
// What the session asks of the coin and fruit counters beside the money and fruit labels.
//
// The amount handed over is already the player's: the session's ledger holds it (and saves it) the moment it is
// granted. A counter only shows it arriving, in steps on real time, and reports each step back through the
// session's MoneyShown / FruitsShown; until then Money() and FruitAmmount() leave it out, so the labels, the
// prompts and the shop see it rise as it is counted. A counter destroyed mid-count owes nothing.

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

class MoneyCounter : public Component {
 public:
  // The session's AddMoney(amount, animate = true): count `ammount` in after whatever is still counting.
  virtual void AddCoins(float ammount) = 0;
};

class FruitCounter : public Component {
 public:
  // The session's AddFruits(amount, animate = true): count `ammount` in after whatever is still counting.
  virtual void AddFruits(int32_t ammount) = 0;
};

}  // namespace jb
