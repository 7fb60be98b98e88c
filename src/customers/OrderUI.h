#pragma once
// OrderUI: one customer's card — picture, speech bubble and patience — for one order of the day.
//
// This first form keeps the order it was given and which card is being served; the customer's patience,
// judging the drink, paying and leaving come with the customer cards themselves.

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "session/GameRecords.h"

namespace jb {

class OrderUI : public ComponentOf<OrderUI> {
 public:
  Sprite avatar;  // the customer's picture

  // Takes the order's data when the session hands the card its order.
  void Initiate(const Order& order, const std::string& recipeName);
  // Marks the card as the order being served.
  void CurrentOrder();
  // Judges the served drink. Not built yet: the card does not judge, pay or leave in this form.
  void EvaluateDrink(const Order& order);
  // The customer leaves (patience ran out). Not built yet in this form.
  void Leave(bool isCurrentOrder);

  const Sprite& avatarSprite() const { return avatar; }
  int32_t orderId() const { return orderId_; }
  const std::string& recipeName() const { return recipeName_; }
  bool isCurrent() const { return isCurrent_; }

 private:
  int32_t orderId_ = -1;
  std::string recipeName_;
  bool isCurrent_ = false;
};

}  // namespace jb
