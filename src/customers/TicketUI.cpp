#include "customers/TicketUI.h"

#include <cmath>
#include <cstdio>

#include "customers/OrderUI.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"

namespace jb {

std::string TicketUI::FormatPrice(float amount) {
  char buffer[64];
  // The sign is left off until the leading zero is removed: -0.5 goes "0.50", ".50", "-.50".
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(std::fabs(amount)));
  std::string digits = buffer;
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);  // "#" writes no zero before the point
  // A value that rounds to zero shows no sign.
  const bool negative = amount < 0 && digits != ".00";
  return negative ? "-" + digits : digits;
}

void TicketUI::Start() {
  // The labels may still be wired under their first names.
  RequireRefs("TicketUI", orderNumber ? orderNumber : orderText, "orderNumber", total ? total : priceText, "total",
              coinsAnimator, "coinsAnimator");
  animator = GetComponent<Animator>();
}

void TicketUI::SetOrder(int32_t number, float orderPrice) {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  price = orderPrice;
  if (TextLabel* label = OrderNumberLabel())
    label->text = "Day " + std::to_string(GameManager::Instance().Day()) + " - 000" + std::to_string(number);
  if (TextLabel* label = TotalLabel()) label->text = "$" + FormatPrice(price);
}

void TicketUI::PayOne(OrderUI& payer) {
  price -= 1;
  std::string shown;
  // The countdown puts back the zero that FormatPrice drops: 2.5 shows 1.50, 0.50, then 0.00, as
  // the last part coin would take the price below zero.
  if (price < 0) {
    price = 0;
    shown = "0" + FormatPrice(0);
  } else if (price < 1) {
    shown = "0" + FormatPrice(price);
  } else {
    shown = FormatPrice(price);
  }
  if (TextLabel* label = TotalLabel()) label->text = shown;
  payer_ = payer;
  if (animator) animator->SetTrigger("PayOne");
}

void TicketUI::Hide() {
  payer_ = {};
  if (animator) animator->SetTrigger("Hide");
  if (coinsAnimator) coinsAnimator->ResetTrigger("AddCoin");
}

void TicketUI::Finished() {
  // Reset before PayOneFinish, which may set this trigger again for the next coin.
  if (animator) animator->ResetTrigger("PayOne");
  // A coin animation cut by Hide has no payer any more: nothing was paid, nothing is shown.
  Ref<OrderUI> card = payer_;
  // Cleared before the call below; clearing afterwards would erase the payer that a nested PayOne
  // has just stored.
  payer_ = {};
  if (!card) return;
  if (coinsAnimator) coinsAnimator->SetTrigger("AddCoin");
  card->PayOneFinish();
}

void TicketUI::OnCloned(const CloneMap& map) {
  map.Remap(orderNumber);
  map.Remap(total);
  map.Remap(coinsAnimator);
  map.Remap(animator);
  map.Remap(orderText);
  map.Remap(priceText);
  map.Remap(payer_);
}

}  // namespace jb
