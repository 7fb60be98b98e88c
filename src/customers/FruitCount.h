#pragma once
// The fruit stock counter's animated intake: shows granted fruit arriving in steps of at most 10.
// Called by the session's AddFruits(amount, animate = true); it keeps FruitsIncomming set while it counts. The
// fruit is already the player's: each step only moves it into what FruitAmmount() shows.

#include "platform/core/Component.h"
#include "platform/animation/Animator.h"
#include "session/CounterViews.h"

namespace jb {

class TintedButton;
class AnimatedButton;

class FruitCount : public ComponentOf<FruitCount, FruitCounter> {
 public:
  // The buy and plus buttons beside the stock; both can be used from day 2 on.
  Ref<TintedButton> buyButton;
  Ref<AnimatedButton> plusButton;
  Ref<Animator> animator;     // taken when first active; receives "AddFruit"
  int32_t currentFruits = 0;  // still to show counting in
  float currentTime = 0;      // real seconds since the last step

  // Adds `ammount` to any remainder still counting, so no grant or purchase is lost to a later one.
  void AddFruits(int32_t ammount) override;
  // The day rule, on the session's onNewDay and when first active: the buttons work from day 2 on.
  void OnDayChange();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GiveStep();
};

}  // namespace jb
