#pragma once
// The fruit stock counter's animated intake: counts granted fruit into the session in steps of at most 10.
// Called by the session's AddFruits(amount, animate = true); it keeps FruitsIncomming set while it counts.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "session/FruitCountBase.h"

namespace jb {

class TintedButton;
class AnimatedButton;

class FruitCount : public ComponentOf<FruitCount, FruitCountBase> {
 public:
  // The buy and plus buttons beside the stock; both can be used from day 2 on.
  Ref<TintedButton> buyButton;
  Ref<AnimatedButton> plusButton;
  Ref<Animator> animator;     // taken when first active; receives "AddFruit"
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
