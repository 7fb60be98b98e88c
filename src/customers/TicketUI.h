#pragma once
// TicketUI: the order ticket — which order of the day is served ("Day 3 - 0002") and what it costs.
//
// While a customer pays it counts its shown price down one unit per PayOne and plays a one-coin animation
// ("PayOne"); the animation's end event calls Finished, which shows a coin arriving at the money counter
// ("AddCoin") and hands the step back to the card that asked for it. "Hide" cuts a running coin animation,
// so a coin that was not paid is never handed back nor shown.

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"
#include "session/TicketUIBase.h"

namespace jb {

class OrderUI;

class TicketUI : public ComponentOf<TicketUI, TicketUIBase> {
 public:
  Ref<TextLabel> orderNumber;    // "Day {day} - 000{number}"
  Ref<TextLabel> total;          // the price still to pay
  Ref<Animator> coinsAnimator;   // the coin beside the money counter; receives "AddCoin"
  float price = 0;               // the price shown, counted down by PayOne
  Ref<Animator> animator;        // the ticket's own, taken when first active: "PayOne", "Hide", "SatisfactionHurt"

  // The scene's first wiring named the labels so; read only while orderNumber and total are not set.
  Ref<TextLabel> orderText;
  Ref<TextLabel> priceText;

  // Shows an opened order: the day's running order number and the recipe's price. Shows the ticket's object
  // if it is hidden; sets no trigger.
  void SetOrder(int32_t number, float orderPrice) override;
  // One payment step of `payer`: one unit off the shown price and the one-coin animation. Its end hands the
  // step back to `payer` only.
  void PayOne(OrderUI& payer);
  // The hide animation; forgets the paying card and clears a pending "AddCoin".
  void Hide() override;
  // Called by the one-coin animation at its end.
  void Finished();

  // "#.00": the whole part without leading zeros and two decimals (2.5 -> "2.50", 0.5 -> ".50").
  static std::string FormatPrice(float amount);
  // The card whose coin animation is running; absent when none.
  OrderUI* payer() const { return payer_.get(); }

  void Start() override;
  void OnCloned(const CloneMap& map) override;

 private:
  TextLabel* OrderNumberLabel() const { return orderNumber ? orderNumber.get() : orderText.get(); }
  TextLabel* TotalLabel() const { return total ? total.get() : priceText.get(); }

  Ref<OrderUI> payer_;
};

}  // namespace jb
