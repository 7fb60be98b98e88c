#pragma once
// The parts of the game scene the session drives, as the session needs them: each is declared here and
// implemented by a component (`class Spawner : public ComponentOf<Spawner, SpawnerBase>`), and the scene
// builder hands the components to the session's fields. The session sees no component header.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "records/GameRecords.h"

namespace jb {

// Throws the fruit of the open order (slicing/Spawner).
class SpawnerBase : public Component {
 public:
  // Switches throwing on or off.
  virtual void SetActive(bool isActive) = 0;
  // Takes away everything thrown that is still in the air.
  virtual void Clean() = 0;
};

// The blender's mix button (blending/Mixer).
class MixerBase : public Component {
 public:
  virtual void SetEnableMix(bool enabled) = 0;
  virtual bool mixEnabled() const = 0;
};

// One customer's card: the face, the phrase and the patience of one order (customers/OrderUI).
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

// The order ticket with its number and price (customers/TicketUI).
class TicketUIBase : public Component {
 public:
  virtual void SetOrder(int32_t number, float orderPrice) = 0;
  virtual void Hide() = 0;
};

// The satisfaction bar beside the customer's picture (customers/SatisfactionMeterUI).
class SatisfactionMeterUIBase : public Component {
 public:
  float maximum = 1;  // every mass and target is divided by it

  // A new order is served: the bar back to the middle, with the given picture (invalid: the open order's).
  virtual void ResetSatisfaction(const Sprite& avatar) = 0;
  // Judges the open order's tally again and shows it.
  virtual void Calculate() = 0;
};

// One kind's fruit meter, made from a template for every kind of the open order (customers/FruitMeterUI).
class FruitMeterUIBase : public Component {
 public:
  FruitType fruitType = FruitType::ManzanaRoja;
  float maximum = 1;  // the mass that fills the bar (the kind's FruitLimit)

  // Shows the kind's icon, given by the path of its picture.
  virtual void UpdateImage(const std::string& spritePath) = 0;
  // The bar's window: (target - range) / maximum to (target + range) / maximum. Set `maximum` first.
  virtual void SetTargetRange(float target, float range) = 0;
};

// A row of stars filled to a rating of 0 to 1 (customers/StarsFillUI).
class StarsFillUIBase : public Component {
 public:
  float ammount = 0;  // written by the session
};

// The animated money and fruit counters (customers/CoinsCount, customers/FruitCount): they count a grant in.
class CoinsCountBase : public Component {
 public:
  float currentMoney = 0;  // still to count in: owed to the player, so a save adds it to the money
  virtual void AddCoins(float ammount) = 0;
};

class FruitCountBase : public Component {
 public:
  int32_t currentFruits = 0;  // still to count in: owed to the player, so a save adds it to the stock
  virtual void AddFruits(int32_t ammount) = 0;
};

// A popup window the session opens and closes (popups/Popup and those made from it).
class PopupBase : public Component {
 public:
  // Whoever opens a popup first shows its object, then calls Open().
  virtual void Open() = 0;
  virtual void Close() = 0;
  // What the popup still owes the player when it is destroyed before the session (the gift's units not yet
  // given, the end-of-day tips not yet paid out): a save counts it as the player's.
  virtual float OwedMoney() const { return 0; }
  virtual int32_t OwedFruits() const { return 0; }
};

}  // namespace jb
