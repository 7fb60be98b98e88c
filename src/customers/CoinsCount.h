#pragma once
// The money counter's animated intake: shows granted money arriving one coin at a time on real time.
// Called by the session's AddMoney(amount, animate = true); it keeps MoneyIncomming set while it counts. The
// money is already the player's: each coin only moves it into what Money() shows.

#include "platform/core/Component.h"
#include "platform/animation/Animator.h"
#include "session/CounterViews.h"

namespace jb {


class CoinsCount : public ComponentOf<CoinsCount, MoneyCounter> {
 public:
  Ref<Animator> animator;  // taken when first active; receives "AddCoin"
  float currentMoney = 0;  // still to show counting in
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
