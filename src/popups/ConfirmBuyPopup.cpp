/*
 * Swaps places with the shop: each popup hides with the pause kept while the other opens.
 */
#include "popups/ConfirmBuyPopup.h"

#include "popups/BuyItemsPopup.h"

namespace jb {

void ConfirmBuyPopup::Open(BuyItemsPopup& caller) {
  callerPopup = caller;
  caller.Close(true);
  Popup::Open();
}

void ConfirmBuyPopup::Close() {
  Popup::Close(true);
  if (callerPopup) {
    callerPopup->gameObject().SetActive(true);
    callerPopup->Open();
  }
}

void ConfirmBuyPopup::ConfirmBuy() {
  if (callerPopup) {
    // Shown before buying, so a refused purchase leaves the shop open.
    callerPopup->gameObject().SetActive(true);
    callerPopup->Open();
    callerPopup->BuyFruits(selectedItem);
  }
  Popup::Close(true);
}

}  // namespace jb
