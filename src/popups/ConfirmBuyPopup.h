#pragma once
// ConfirmBuyPopup: asks before an offer is bought. Opened over the shop by an offer's button (bound to
// SelectItem with the offer's id, then to Open with its shop), it hides the shop while it is shown; the
// game stays paused throughout. Confirming buys the offer (which closes the shop and resumes the game);
// declining (Close) brings the shop back.

#include <cstdint>

#include "popups/Popup.h"

namespace jb {

class BuyItemsPopup;

class ConfirmBuyPopup : public ComponentOf<ConfirmBuyPopup, Popup> {
 public:
  int32_t selectedItem = 0;
  Ref<BuyItemsPopup> callerPopup;

  void SelectItem(int32_t item) { selectedItem = item; }
  // Hides the shop, keeping the game paused, and opens over it.
  void Open(BuyItemsPopup& caller);
  using Popup::Open;
  // Declines: this hides (the game stays paused) and the shop comes back with its offers refreshed.
  void Close() override;
  using Popup::Close;
  // Buys the selected offer through the shop, which then closes and resumes the game.
  void ConfirmBuy();
};

}  // namespace jb
