#pragma once
// The money counter's animated intake: counts granted money into the session one coin at a time on real time.
// Called by the session's AddMoney(amount, animate = true); it keeps MoneyIncomming set while it counts.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "session/CoinsCountBase.h"

namespace jb {


class CoinsCount : public ComponentOf<CoinsCount, CoinsCountBase> {
 public:
  Ref<Animator> animator;  // taken when first active; receives "AddCoin"
  float currentTime = 0;   // real seconds since the last coin

  // Adds `ammount` to whatever is still counting: two grants in one frame (or a second one while the first
  // counts in) are both paid in full.
  void AddCoins(float ammount) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GiveCoin();
};

}  // namespace jb
