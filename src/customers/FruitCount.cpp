#include "customers/FruitCount.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"

namespace jb {

void FruitCount::Start() {
  RequireRefs("FruitCount", buyButton, "buyButton", plusButton, "plusButton");
  GameManager::Instance().onNewDay.AddListener([self = Ref<FruitCount>(this)] {
    if (self) self->OnDayChange();
  });
  animator = GetComponent<Animator>();
  OnDayChange();
}

void FruitCount::OnDayChange() {
  const bool usable = GameManager::Instance().Day() > 1;
  if (buyButton) buyButton->isDisabled = !usable;
  if (plusButton) plusButton->isEnabled = usable;
}

void FruitCount::AddFruits(int32_t ammount) {
  GameManager::Instance().SetFruitsIncomming(true);
  currentFruits += ammount;
}

void FruitCount::Update() {
  if (currentFruits >= 1) {
    if (currentTime > 0.03f) {
      // The timer restarts from zero, so a long frame still gives one step and lost time isn't
      // caught up.
      currentTime = 0;
      GiveStep();
    } else {
      currentTime += Time::unscaledDeltaTime();
    }
  } else if (GameManager::Instance().FruitsIncomming()) {
    GameManager::Instance().SetFruitsIncomming(false);
  }
}

// Owes nothing when destroyed: the session already holds and saves what was still counting in.
void FruitCount::OnDestroy() { currentFruits = 0; }

void FruitCount::GiveStep() {
  const int32_t s = std::min(currentFruits, 10);
  currentFruits -= s;
  GameManager::Instance().FruitsShown(s);
  if (animator) animator->SetTrigger("AddFruit");
}

}  // namespace jb
