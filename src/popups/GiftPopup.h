#pragma once
// GiftPopup: the six-hourly gift. Opening the gift draws its money and (from day 2) fruit within the bounds;
// collecting hands them over one unit at a time, money first, each unit with an animation whose end shows it
// arrive in the player's money or stock; when nothing is left the popup hides and the game resumes. The drawn
// amounts are the player's from the moment the box opens (the session saves them then): whatever ends the game
// during the hand-over, what was not yet shown is there at the next start.
//
// The popup's own animator must call OneMoneyFinished and OneFruitFinished at the ends of "GiveOneMoney" and
// "GiveOneFruit", and CloseAnimationEnd at the end of "Hide", on real time. It also receives "OpenGift".

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/ui/TextLabel.h"
#include "popups/Popup.h"

namespace jb {

class GiftPopup : public ComponentOf<GiftPopup, Popup> {
 public:
  Ref<TextLabel> money;   // the money still to give, "+$ 7"
  Ref<TextLabel> fruits;  // the fruit still to give, "+ 3"
  Ref<Animator> coinsAnimator;   // the money counter's: "AddCoin" per unit of money
  Ref<Animator> fruitsAnimator;  // the fruit counter's: "AddFruit" per fruit
  int32_t minMoney = 0;
  int32_t maxMoney = 0;  // excluded
  int32_t minFruits = 0;
  int32_t maxFruits = 0;  // excluded
  Ref<Animator> animator;  // the popup's own, taken when first active

  float currentMoney = 0;
  float currentFruits = 0;
  float currentGive = 0;

  // The gift's open control: draws the amounts, shows them and tells the session the gift is taken.
  void OpenGift();
  // Hands over the next unit, or hides the popup when nothing is left. Started by the collect control and
  // called again after each unit; a call while a unit's animation runs waits for that unit.
  void GiveGifts();
  // The ends of the "GiveOneMoney" and "GiveOneFruit" animations: the unit is added.
  void OneMoneyFinished();
  void OneFruitFinished();

  // A new offer: the box can be opened again.
  void Open() override;
  void Start() override;

 private:
  enum class Giving { Nothing, Money, Fruit };
  void UpdateUI();
  void GiveOneMoney();
  void GiveOneFruit();
  void SetTrigger(const char* trigger);
  Giving giving_ = Giving::Nothing;
  bool opened_ = false;  // drawn and granted; a second press of the box must not grant again
};

}  // namespace jb
