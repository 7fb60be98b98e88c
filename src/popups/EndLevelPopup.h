#pragma once
// EndLevelPopup: closes a day. Its title and star sound follow the day's rating; then it pays the tips out
// customer by customer, coin by coin (1 per coin, the last coin the rest), as a chain of the tip panel's
// animations: "NextTip" -> "AddCoin" -> ... -> "HideTip" -> the next customer. Both buttons stay disabled
// until the NextTip that finds the queue empty. The tips are the player's from the end of the day (the session
// grants and saves them then); the payout only shows them arrive, so leaving during it loses none.
//
// The tip panel's animator must call NextTipAnimationFinished, AddCoinAnimationEnded and NextTip at the ends
// of its "NextTip", "AddCoin" and "HideTip" animations, on real time.

#include <cstdint>
#include <deque>

#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "popups/Popup.h"
#include "records/GameRecords.h"
#include "widgets/TintedButton.h"

namespace jb {

class SoundAsset;
class StarsFillUI;

class EndLevelPopup : public ComponentOf<EndLevelPopup, Popup> {
 public:
  Ref<TextLabel> tipText;
  Ref<TextLabel> titleText;
  Ref<TintedButton> nextDayButton;  // bound in the scene to the session's NewDay
  Ref<TintedButton> cancelButton;
  Ref<Animator> animator;       // the tip panel's: "NextTip", "AddCoin", "HideTip"
  Ref<Animator> coinsAnimator;  // the money counter's: "AddCoin" for every coin paid in
  Ref<Image> avatar;
  Ref<StarsFillUI> stars;  // the popup's star row; written by the session, not here
  const SoundAsset* oneStar = nullptr;
  const SoundAsset* twoStar = nullptr;
  const SoundAsset* threeStar = nullptr;

  std::deque<Order>* ordersWithTip = nullptr;  // the session's own queue, emptied as it pays
  Order currentOrder;
  float ammountToAdd = 0;

  // Opened by the session at the end of a day, after showing the object, with its tip queue and the day's
  // rating (0 to 1).
  void Open(std::deque<Order>& orders, float ammount);
  // The session's opening at the end of a day: its tip queue and the day's rating.
  void Open() override;

  // Takes the next customer from the queue; called by Open and at the end of the "HideTip" animation.
  void NextTip();
  // The end of the "NextTip" animation: the first coin moves.
  void NextTipAnimationFinished();
  // The end of the "AddCoin" animation: the coin is paid in.
  void AddCoinAnimationEnded();

  void Start() override;

 private:
  void NextCoin();
  bool coinInFlight_ = false;
};

}  // namespace jb
