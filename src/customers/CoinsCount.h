#pragma once
// The money counter's animated intake: counts granted money into the session one coin at a time on real time.

#include "platform/core/Component.h"
#include "platform/animation/Animator.h"

namespace jb {


class CoinsCount : public ComponentOf<CoinsCount> {
 public:
  Ref<Animator> animator;  // taken when first active; receives "AddCoin"
  float currentMoney = 0;  // still to count in
  float currentTime = 0;   // real seconds since the last coin

  // Replaces whatever is still counting by `ammount`.
  void AddCoins(float ammount);

  void Start() override;
  void Update() override;

 private:
  void GiveCoin();
};

}  // namespace jb
