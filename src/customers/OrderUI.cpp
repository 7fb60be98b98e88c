#include "customers/OrderUI.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"

namespace jb {

void OrderUI::Start() {
  RequireRefs("OrderUI", avatarImage, "avatarImage", text, "text", ticket, "ticket", time, "time");
}

void OrderUI::OnEnable() {
  animator = GetComponent<Animator>();
  if (startDelay <= 0 || isCurrentOrder) {
    SetTrigger("Intro");
    if (isCurrentOrder) SetTrigger("Active");
  }
  // The index is static, so successive enables on different cards take successive pictures: with
  // three sprites the first cards show 1, 2, 0. With no sprites it stays 0 and the picture is left
  // alone.
  avatarIndex += 1;
  if (avatarIndex >= static_cast<int32_t>(clientSprites.size())) avatarIndex = 0;
  if (avatarImage && !clientSprites.empty()) avatarImage->sprite = clientSprites[static_cast<size_t>(avatarIndex)];
  satisfaction_ = LevelOfAngry::Happy;
  currentTime = 0;
  if (time) time->value = 1;
  cancelled = false;
  moodChangedForTime = false;
  leaving = false;
  introExecuted = false;
  judged = false;
  drinkHasFruit = false;
  currentTimeDelay = 0;
}

// Dropping the animator is what makes CurrentOrder on a disabled card take its flag path.
void OrderUI::OnDisable() { animator = {}; }

void OrderUI::Initiate(const Order& order, const std::string& recipeName) {
  if (clientOrderTexts) Say(clientOrderTexts->GetRandomPhrase(recipeName));
  totalTime = order.maximumWaitingTime;
  startDelay = order.startDelay;
  orderID = order.ID;
}

void OrderUI::Update() {
  // The entrance, after the order's start delay of game time.
  if (!introExecuted && !isCurrentOrder) {
    if (currentTimeDelay >= startDelay) {
      introExecuted = true;
      SetTrigger("Intro");
    } else {
      currentTimeDelay += Time::deltaTime();
      // The entrance comes the frame after the delay is reached, on time in a window that sleeps.
      scene().WakeWithinGameSeconds(startDelay - currentTimeDelay);
    }
  }

  // The patience, on game time from the entrance.
  if (totalTime > 0 && !cancelled && (introExecuted || isCurrentOrder)) {
    currentTime += Time::deltaTime();
    const float f = 1 - currentTime / totalTime;
    if (time) time->value = f;
    if (f <= 0) {
      cancelled = true;
      satisfaction_ = LevelOfAngry::NoPay;
      // The session answers with Leave (true for its current order, false for a waiting one).
      GameManager::Instance().CancelOrder(orderID);
    }
    if (f < impatientBelow && !moodChangedForTime) {
      moodChangedForTime = true;
      satisfaction_ = LevelOfAngry::Normal;
    }
    if (!cancelled) {
      const float impatientAt = (1 - impatientBelow) * totalTime;
      const float next = moodChangedForTime ? totalTime : std::min(impatientAt, totalTime);
      scene().WakeWithinGameSeconds(next - currentTime);
    }
  }

  // The pause before an angry or timed-out customer's leave animation, on real time.
  if (leaving && timer) {
    if (timer->ElapsedSeconds() > timeBeforeLeave) {
      leaving = false;
      SetTrigger(leaveAnim);
    } else {
      scene().WakeWithin(timeBeforeLeave - timer->ElapsedSeconds());
    }
  }
}

void OrderUI::CurrentOrder() {
  // Without an animator the request is kept in isCurrentOrder; the next OnEnable then sets "Intro"
  // and "Active" together, and patience runs without waiting for the start delay.
  if (animator) {
    animator->SetTrigger("Active");
    return;
  }
  isCurrentOrder = true;
}

void OrderUI::EvaluateDrink(const Order& order) {
  judged = true;
  drinkHasFruit = false;
  // Finds the largest single entry over both lists. The strict comparison keeps the earlier entry
  // on a tie, so a recipe kind beats an equal wrong one, and entries of 0 leave drinkHasFruit
  // false.
  float most = 0;
  for (const auto* list : {&order.ammounts, &order.wrongAmmounts})
    for (const FruitAmmount& entry : *list)
      if (entry.ammount > most) {
        most = entry.ammount;
        drinkKind = entry.fruit;
        drinkHasFruit = true;
      }
  // Tested before the level: a customer who already gave up stays NoPay however good the drink is.
  if (satisfaction_ == LevelOfAngry::NoPay) {
    Leave(true);
    if (ticket) ticket->Hide();
  } else if (order.satisfactionLevel < 0.5f) {
    satisfaction_ = LevelOfAngry::Angry;
    Leave(true);
    if (ticket) ticket->Hide();
  } else {
    // The satisfaction meter writes quarters, which a float holds exactly, so == matches its 0.5.
    satisfaction_ = order.satisfactionLevel == 0.5f ? LevelOfAngry::Normal : LevelOfAngry::Happy;
    Pay(order.recipe ? order.recipe->price : 0.0f);
  }
  const bool angry = satisfaction_ == LevelOfAngry::Angry || satisfaction_ == LevelOfAngry::NoPay;
  const SoundAsset* sound = angry ? angrySound : happySound;
  if (sound) {
    AudioManager& audio = AudioManager::Instance();
    audio.PlaySound(sound, audio.uiAudioSource);
  }
}

void OrderUI::Pay(float price) {
  if (clientOrderTexts) Say(clientOrderTexts->GetGoodByePhrase(satisfaction_));
  remainingPrice = price;
  // Set before PayOneStart, since a price of 0 goes straight to Leave, which clears it again.
  paying = true;
  PayOneStart();
}

void OrderUI::PayOneStart() {
  if (remainingPrice <= 0) {
    remainingPrice = 0;
    ammountToPay = 0;
    Leave(true);
    if (ticket) ticket->Hide();
    return;
  }
  if (ticket) ticket->PayOne(*this);
}

void OrderUI::PayOneFinish() {
  if (!paying) return;
  const float p = remainingPrice;
  // A price of 2.5 is paid as 1, 1 and 0.5; the remainder ends at -0.5 and PayOneStart sets it to
  // 0.
  remainingPrice = p - 1;
  ammountToPay = std::min(p, 1.0f);
  GameManager::Instance().UserPay(ammountToPay);
  PayOneStart();
}

void OrderUI::Leave(bool asCurrentOrder) {
  currentOrder = asCurrentOrder;
  // From here a coin animation that still ends is ignored by PayOneFinish.
  paying = false;
  if (satisfaction_ == LevelOfAngry::Angry) {
    if (clientOrderTexts) Say(clientOrderTexts->GetGoodByePhrase(LevelOfAngry::Angry));
    // emplace restarts the stopwatch, so the pause counts from these last words.
    timer.emplace();
    leaving = true;
  } else if (satisfaction_ == LevelOfAngry::NoPay) {
    if (clientOrderTexts) Say(clientOrderTexts->GetTimeOutPhrase());
    timer.emplace();
    leaving = true;
  } else {
    SetTrigger(leaveAnim);
  }
}

void OrderUI::Finish() {
  // Reports before hiding, while mood and picture are still this customer's; the next OnEnable
  // replaces both.
  if (currentOrder) GameManager::Instance().ClientLeave(satisfaction_, avatarSprite());
  gameObject().SetActive(false);
}

void OrderUI::Say(const std::string& phrase) {
  if (text) text->text = phrase;
}

void OrderUI::SetTrigger(const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void OrderUI::OnCloned(const CloneMap& map) {
  map.Remap(avatarImage);
  map.Remap(text);
  map.Remap(ticket);
  map.Remap(time);
  map.Remap(animator);
}

}  // namespace jb
