/*
 * Pays a pending sum into the session in small steps on real time: AddCoins raises the sum and the
 * incoming flag, Update pays it down and clears the flag on a frame that finds nothing left, and
 * OnDestroy credits the rest.
 */
#include "customers/CoinsCount.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"

namespace jb {

void CoinsCount::Start() { animator = GetComponent<Animator>(); }

void CoinsCount::AddCoins(float ammount) {
  GameManager::Instance().SetMoneyIncomming(true);
  currentMoney += ammount;
}

void CoinsCount::Update() {
  if (currentMoney > 0) {
    if (currentTime > 0.03f) {
      currentTime = 0;
      GiveCoin();
    } else {
      currentTime += Time::unscaledDeltaTime();
    }
  } else if (GameManager::Instance().MoneyIncomming()) {
    GameManager::Instance().SetMoneyIncomming(false);
  }
}

// A reload destroys the counter before the session: what it had still to count in stays the player's.
void CoinsCount::OnDestroy() {
  if (currentMoney > 0 && GameManager::HasInstance()) GameManager::Instance().CreditOwed(currentMoney, 0);
  currentMoney = 0;
}

void CoinsCount::GiveCoin() {
  // The last step takes the fraction: 2.5 is paid as 1, 1 and 0.5.
  const float c = std::min(currentMoney, 1.0f);
  currentMoney -= c;
  GameManager::Instance().AddMoney(c, false);
  if (animator) animator->SetTrigger("AddCoin");
}

}  // namespace jb
