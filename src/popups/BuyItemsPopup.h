#pragma once
// BuyItemsPopup: the fruit shop. Each offer's button is enabled while the player can pay its price (an equal
// price counts as affordable); a purchase takes the price at once, counts the fruit in through the fruit
// counter, closes the shop and resumes the game. The in-game variant keeps its continue button disabled
// while the stock is empty, so play cannot go on from it without fruit.
//
// The offers are bought through the confirmation (ConfirmBuyPopup), or by a button bound to BuyFruits.

#include <cstdint>
#include <string>
#include <vector>

#include "popups/Popup.h"
#include "popups/ShopButton.h"
#include "widgets/TintedButton.h"

namespace jb {

// One offer of the shop: `ammount` fruit for `price`.
struct Shop {
  std::string name;  // for the designers; not shown
  int32_t ammount = 0;
  float price = 0;
  Ref<ShopButton> buyButton;
};

class BuyItemsPopup : public ComponentOf<BuyItemsPopup, Popup> {
 public:
  std::vector<Shop> shopItems;  // id = position in the list
  bool inGame = false;
  Ref<TintedButton> continueButton;  // may be absent

  // Buys offer `id` once. An id outside the list, or a price above the money (two offers pressed in one
  // frame), buys nothing and leaves the shop open.
  void BuyFruits(int id);

  void OnEnable() override;
  void Update() override;

 private:
  // Enables the offers the money pays for.
  void RefreshUI();
};

}  // namespace jb
