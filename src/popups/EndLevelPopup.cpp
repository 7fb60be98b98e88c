#include "popups/EndLevelPopup.h"

#include "audio/AudioManager.h"
#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"

namespace jb {
namespace {

// "$0.25", "$1.50": the money pattern with a leading zero below 1.
std::string TipText(float tip) { return "$" + GameManager::FormatMoney(tip); }

void PlayOnInterface(const SoundAsset* sound) {
  AudioManager& audio = AudioManager::Instance();
  audio.PlaySound(sound, audio.uiAudioSource);
}

}  // namespace

void EndLevelPopup::Start() {
  RequireRefs("EndLevelPopup", tipText, "tipText", titleText, "titleText", nextDayButton, "nextDayButton",
              cancelButton, "cancelButton", coinsAnimator, "coinsAnimator", avatar, "avatar", stars, "stars");
  // Without the tip panel's animations nothing calls the payout's next steps: the tips stay unpaid and the
  // buttons disabled.
  if (!animator)
    Log::Warning("end-of-day popup '", gameObject().name, "': no tip panel animator; tips cannot be paid out");
}

void EndLevelPopup::Open() {
  GameManager& session = GameManager::Instance();
  Open(session.ordersWithTip, session.dayRating);
}

void EndLevelPopup::Open(std::deque<Order>& orders, float ammount) {
  ordersWithTip = &orders;
  Popup::Open();
  if (titleText) titleText->text = I18n::GetText("end_level_popup_title");
  // The thresholds are 0.33 and 0.66: a rating of exactly one third (0.3333) is a two-star day.
  if (ammount <= 0.33f) {
    PlayOnInterface(oneStar);
    if (titleText) titleText->text = I18n::GetText("end_level_popup_repeat_title");
  } else if (ammount < 0.66f) {
    PlayOnInterface(twoStar);
  } else {
    PlayOnInterface(threeStar);
  }
  NextTip();
}

void EndLevelPopup::NextTip() {
  if (!ordersWithTip) return;
  const bool waiting = !ordersWithTip->empty();
  if (nextDayButton) nextDayButton->isDisabled = waiting;
  if (cancelButton) cancelButton->isDisabled = waiting;
  if (!waiting) {
    return;
  }
  currentOrder = std::move(ordersWithTip->front());
  ordersWithTip->pop_front();
  if (avatar) avatar->sprite = currentOrder.avatar;
  if (tipText) tipText->text = TipText(currentOrder.tip);
  if (animator) animator->SetTrigger("NextTip");
}

void EndLevelPopup::NextTipAnimationFinished() { NextCoin(); }

void EndLevelPopup::NextCoin() {
  ammountToAdd = std::min(currentOrder.tip, 1.0f);
  currentOrder.tip -= ammountToAdd;
  if (currentOrder.tip < 0) currentOrder.tip = 0;
  coinInFlight_ = true;
  if (tipText) tipText->text = TipText(currentOrder.tip);
  if (animator) animator->SetTrigger("AddCoin");
}

void EndLevelPopup::AddCoinAnimationEnded() {
  // Only a coin that was sent is shown paid: an animation event fired twice must not count it twice. The tips
  // themselves became the player's when the day ended.
  if (coinInFlight_) {
    coinInFlight_ = false;
    GameManager::Instance().TipShown(ammountToAdd);
  }
  if (coinsAnimator) coinsAnimator->SetTrigger("AddCoin");
  if (currentOrder.tip <= 0) {
    if (animator) animator->SetTrigger("HideTip");
  } else {
    NextCoin();
  }
}

}  // namespace jb
