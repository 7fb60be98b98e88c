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

// A reload destroys the counter before the session: it owes nothing, since the session already holds and
// saves what was still counting in.
void CoinsCount::OnDestroy() { currentMoney = 0; }

void CoinsCount::GiveCoin() {
  const float c = std::min(currentMoney, 1.0f);
  currentMoney -= c;
  GameManager::Instance().MoneyShown(c);
  if (animator) animator->SetTrigger("AddCoin");
}

}  // namespace jb
