#pragma once
// TicketUI: the order ticket with the running order number and the price.
// This first form writes the ticket's texts; counting a payment down coin by coin comes with the ticket's own work.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"

namespace jb {


class TicketUI : public ComponentOf<TicketUI> {
 public:
  Ref<TextLabel> orderText;
  Ref<TextLabel> priceText;

  void SetOrder(int32_t order, float price);
  void Hide();
};

}  // namespace jb
