#pragma once
// OrderUIBase: what the session needs of OrderUI, declared by the session and implemented by
// customers/OrderUI; the scene builder hands the component to the session (see GameManager.h).

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "records/GameRecords.h"

namespace jb {

// One customer's card: the face, the phrase and the patience of one order.
class OrderUIBase : public Component {
 public:
  // A new order of this day is placed on the card.
  virtual void Initiate(const Order& order, const std::string& recipeName) = 0;
  // The card's order is the one being served now.
  virtual void CurrentOrder() = 0;
  // The customer tastes the drink of `order`.
  virtual void EvaluateDrink(const Order& order) = 0;
  // The customer leaves without a drink.
  virtual void Leave(bool asCurrentOrder) = 0;
  virtual Sprite avatarSprite() const = 0;
};

}  // namespace jb
