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
    callerPopup->gameObject().SetActive(true);
    callerPopup->Open();
    callerPopup->BuyFruits(selectedItem);
  }
  Popup::Close(true);
  // The shop's purchase found this confirmation still open and left the game paused: with both closing, the
  // game runs again unless yet another popup is open (or the purchase did not go through).
  ResumeUnlessOpen(scene());
}

}  // namespace jb
