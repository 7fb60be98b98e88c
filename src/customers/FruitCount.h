#pragma once
// The fruit stock counter's animated intake: counts granted fruit into the session in steps of at most 10.

#include "platform/core/Component.h"
#include "platform/animation/Animator.h"

namespace jb {


class FruitCount : public ComponentOf<FruitCount> {
 public:
  // The buy and plus buttons beside the stock are enabled from day 2 on. Until the game's button widgets
  // exist they are plain objects, shown from day 2 and hidden before.
  Ref<GameObject> buyButton;
  Ref<GameObject> plusButton;
  Ref<Animator> animator;  // taken when first active; receives "AddFruit"
  int32_t currentFruits = 0;
  float currentTime = 0;

  // Replaces any remainder by `ammount`.
  void AddFruits(int32_t ammount);
  // The day rule: the buttons work from day 2 on.
  void OnDayChange();

  void Start() override;
  void Update() override;

 private:
  void GiveStep();
};

}  // namespace jb
