#include "customers/TicketUI.h"

#include <cstdio>

#include "platform/ui/TextLabel.h"

namespace jb {

void TicketUI::SetOrder(int32_t order, float price) {
  gameObject().SetActive(true);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "#%03d", order);
  if (orderText) orderText->text = buffer;
  std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(price));
  if (priceText) priceText->text = buffer;
}

void TicketUI::Hide() { gameObject().SetActive(false); }

}  // namespace jb
