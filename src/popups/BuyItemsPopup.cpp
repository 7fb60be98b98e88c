#include "popups/BuyItemsPopup.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"

namespace jb {

void BuyItemsPopup::OnEnable() { RefreshUI(); }

void BuyItemsPopup::Update() {
  // Money may still be counting in when the shop opens (a video's coins): an offer it now pays for must not
  // stay shown as out of reach.
  RefreshUI();
  if (continueButton) continueButton->isDisabled = inGame && GameManager::Instance().FruitAmmount() <= 0;
}

void BuyItemsPopup::RefreshUI() {
  const float money = GameManager::Instance().Money();
  for (Shop& offer : shopItems)
    if (offer.buyButton) offer.buyButton->isEnabled = offer.price <= money;
}

void BuyItemsPopup::BuyFruits(int id) {
  if (id < 0 || static_cast<size_t>(id) >= shopItems.size()) {
    Log::Warning("shop '", gameObject().name, "': there is no offer ", id, "; nothing bought");
    return;
  }
  const Shop& offer = shopItems[static_cast<size_t>(id)];
  GameManager& gm = GameManager::Instance();
  // The buttons are refreshed only on enable and after a purchase, so two offers pressed before the
  // refresh could both reach here: the second must not take the money below zero.
  if (offer.price > gm.Money()) {
    RefreshUI();
    return;
  }
  gm.AddFruits(offer.ammount, true);
  gm.AddMoney(-offer.price, false);
  // The fruit bought and the money paid for it are saved together at once.
  gm.SaveProgress(false);
  RefreshUI();
  Close();
  // The shop may hold a kept pause from the confirmation: a purchase resumes the game, unless another popup
  // (a prompt under the shop) is still open.
  ResumeUnlessOpen(scene());
}

}  // namespace jb
