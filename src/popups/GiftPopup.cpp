#include "popups/GiftPopup.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"

namespace jb {
namespace {

// Whole values without decimals ("7"), others as short as they read ("2.5").
std::string General(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void GiftPopup::Start() {
  RequireRefs("GiftPopup", money, "money", fruits, "fruits", coinsAnimator, "coinsAnimator",
              fruitsAnimator, "fruitsAnimator");
  if (!animator) animator = GetComponent<Animator>();
  // Its animation ends hand each unit over; without them the gift stops after the first unit.
  if (!animator) Log::Warning("gift popup '", gameObject().name, "': no animator; the gift cannot be handed over");
}

void GiftPopup::Open() {
  opened_ = false;
  Popup::Open();
}

void GiftPopup::OpenGift() {
  if (opened_) return;
  opened_ = true;
  currentMoney = static_cast<float>(Random::Range(minMoney, maxMoney));
  GameManager& gm = GameManager::Instance();
  currentFruits = gm.Day() >= 2 ? static_cast<float>(Random::Range(minFruits, maxFruits)) : 0.0f;
  // Granted and saved now, the hand-over only shows it arrive.
  gm.GrantShownLater(currentMoney, static_cast<int32_t>(std::lround(currentFruits)));
  gm.SaveProgress(false);
  UpdateUI();
  SetTrigger("OpenGift");
  gm.RewardGiven();
}

void GiftPopup::UpdateUI() {
  if (money) money->text = "+$ " + General(currentMoney);
  if (fruits) fruits->text = "+ " + General(currentFruits);
}

void GiftPopup::GiveGifts() {
  // A second press of the collect control while a unit is on its way would overwrite that unit unpaid.
  if (giving_ != Giving::Nothing) return;
  if (currentMoney > 0) {
    GiveOneMoney();
  } else if (currentFruits > 0) {
    GiveOneFruit();
  } else {
    // The hide plays straight away; the background goes at its end.
    opened_ = false;
    PlayHide();
  }
  UpdateUI();
}

void GiftPopup::GiveOneMoney() {
  if (currentMoney <= 0) return GiveGifts();
  currentGive = std::min(currentMoney, 1.0f);
  currentMoney -= currentGive;
  giving_ = Giving::Money;
  SetTrigger("GiveOneMoney");
}

void GiftPopup::GiveOneFruit() {
  if (currentFruits <= 0) return GiveGifts();
  currentGive = std::min(currentFruits, 1.0f);
  currentFruits -= currentGive;
  giving_ = Giving::Fruit;
  SetTrigger("GiveOneFruit");
}

void GiftPopup::OneMoneyFinished() {
  if (giving_ != Giving::Money) return;  // no unit of money on its way: an event fired twice adds nothing
  giving_ = Giving::Nothing;
  if (coinsAnimator) coinsAnimator->SetTrigger("AddCoin");
  GameManager::Instance().MoneyShown(currentGive);
  GiveGifts();
}

void GiftPopup::OneFruitFinished() {
  if (giving_ != Giving::Fruit) return;
  giving_ = Giving::Nothing;
  if (fruitsAnimator) fruitsAnimator->SetTrigger("AddFruit");
  GameManager::Instance().FruitsShown(static_cast<int32_t>(std::lround(currentGive)));
  GiveGifts();
}

void GiftPopup::SetTrigger(const char* trigger) {
  if (!animator) animator = GetComponent<Animator>();
  if (animator) animator->SetTrigger(trigger);
}

}  // namespace jb
