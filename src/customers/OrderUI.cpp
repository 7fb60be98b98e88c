#include "customers/OrderUI.h"

#include "platform/core/Log.h"

namespace jb {

void OrderUI::Initiate(const Order& order, const std::string& recipeName) {
  orderId_ = order.ID;
  recipeName_ = recipeName;
  isCurrent_ = false;
}

void OrderUI::CurrentOrder() { isCurrent_ = true; }

void OrderUI::EvaluateDrink(const Order& order) {
  Log::Debug("card ", order.ID, ": judging the drink is not built yet");
}

void OrderUI::Leave(bool isCurrentOrder) {
  Log::Debug("card ", orderId_, ": leaving (", isCurrentOrder ? "served" : "waiting", ") is not built yet");
}

}  // namespace jb
