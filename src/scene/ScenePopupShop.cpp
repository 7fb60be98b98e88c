// The fruit shop: the shop opened from the fruit counter's buttons, its in-game variant that the session
// opens when the stock runs out in play, and the confirmation both open for an offer. The confirmation is
// built after both shops so that it always draws over them.

#include "scene/ScenePopupParts.h"
#include "scene/SceneTexts.h"

#include <cstdio>

#include "customers/FruitCount.h"
#include "popups/BuyItemsPopup.h"
#include "popups/ConfirmBuyPopup.h"
#include "platform/ui/RectTransform.h"
#include "popups/ShopButton.h"
#include "session/GameManager.h"
#include "scene/SessionPart.h"

namespace jb::parts {
namespace {

std::string OfferText(const ShopOffer& offer) {
  return std::to_string(offer.ammount) + " " + Text("shop_fruits") + "   $" + GameManager::FormatMoney(offer.price);
}

// A shop window with its offers as shop buttons; `prefix` names the offers ("ShopOffer0", ...).
BuyItemsPopup& ShopPopup(Scene& s, const GameAssets& assets, GameObject& canvas, const char* name,
                         const char* prefix, const char* titleKey, bool inGame) {
  BuyItemsPopup& shop = MakePopup<BuyItemsPopup>(s, canvas, name);
  shop.inGame = inGame;
  const std::vector<ShopOffer>& offers = assets.content->offers;
  const float rows = static_cast<float>(offers.size());
  const Vector2 size{900, 560 + 190 * rows};
  Image& window = PopupWindow(s, shop, size, titleKey);
  GameObject& w = window.gameObject();
  float top = -200;
  if (inGame) {
    UiTextKey(s, {.name = "Text", .parent = &w, .anchor = {0.5f, 1}, .position = {0, -190}, .size = {780, 110}},
              "buy_fruit_prompt_text", 40, kInk);
    top -= 90;
  }
  for (size_t i = 0; i < offers.size(); ++i) {
    const float y = top - 190 * static_cast<float>(i) - 80;
    TextLabel* caption = nullptr;
    ShopButton& button = UiShopButton(s, {.name = std::string(prefix) + std::to_string(i), .parent = &w,
                                          .anchor = {0.5f, 1}, .position = {0, y}, .size = {760, 160}},
                                      "art/button_green.svg", OfferText(offers[i]), &caption);
    caption->fontSize = 52;
    caption->rectTransform().anchoredPosition = {50, 0};
    UiImage(s, {.name = "Icon", .parent = &button.gameObject(), .anchor = {0, 0.5f}, .position = {40, 4},
                .size = {100, 100}, .pivot = {0, 0.5f}}, "art/fruit_apple_red.svg");
    button.enabledTextColor = Color::white();
    button.disabledTextColor = {0.93f, 0.93f, 0.93f, 1};
    button.enabledImageColor = Color::white();
    button.disabledImageColor = kDisabledButton;
    shop.shopItems.push_back({.name = offers[i].name, .ammount = offers[i].ammount, .price = offers[i].price,
                              .buyButton = button});
  }
  return shop;
}

// The shop's way back to the game: always Close(false), since after a declined confirmation the shop holds
// a kept pause that its own close would otherwise leave in place.
TintedButton& ContinueButton(Scene& s, BuyItemsPopup& shop, const char* name, Vector2 anchor) {
  GameObject& w = *shop.gameObject().FindChild("Window");
  TintedButton& button = UiButtonKey(s, {.name = name, .parent = &w, .anchor = anchor, .position = {0, 120},
                                         .size = {400, 130}},
                                     "art/button_green.svg", "shop_continue");
  Ref<BuyItemsPopup> target = shop;
  button.onClick().AddListener([target] {
    if (target) target->Close(false);
  });
  shop.continueButton = button;
  return button;
}

// Each offer opens the confirmation over its shop, telling it what is about to be bought.
void BindOffers(BuyItemsPopup& shop, ConfirmBuyPopup& confirm, TextLabel& what) {
  for (size_t i = 0; i < shop.shopItems.size(); ++i) {
    const Shop& offer = shop.shopItems[i];
    if (!offer.buyButton) continue;
    Ref<BuyItemsPopup> shopRef = shop;
    Ref<ConfirmBuyPopup> confirmRef = confirm;
    Ref<TextLabel> whatRef = what;
    const std::string text = OfferText({offer.name, offer.ammount, offer.price});
    const auto id = static_cast<int32_t>(i);
    offer.buyButton->onClick().AddListener([shopRef, confirmRef, whatRef, text, id] {
      if (!shopRef || !confirmRef) return;
      if (whatRef) whatRef->text = text;
      confirmRef->SelectItem(id);
      confirmRef->gameObject().SetActive(true);
      confirmRef->Open(*shopRef);
    });
  }
}

}  // namespace

void BuildShops(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  BuyItemsPopup& shop = ShopPopup(s, assets, canvas, "ShopPopup", "ShopOffer", "shop_title", false);
  GameObject& shopWindow = *shop.gameObject().FindChild("Window");
  ContinueButton(s, shop, "ShopContinueButton", {0.72f, 0.0f});
  CloseButton(s, shopWindow, shop, "ShopCloseButton", {0.28f, 0.0f}, {0, 120});

  // The session's buy-fruit prompt is the shop itself, in its in-game form: no close, and its continue button
  // stays disabled while there is no fruit, so the prompt never closes only to open again.
  BuyItemsPopup& inGame =
      ShopPopup(s, assets, canvas, "PriceInGamePopup", "InGameOffer", "buy_fruit_prompt_title", true);
  ContinueButton(s, inGame, "InGameContinueButton", {0.72f, 0.0f});
  // Its way out without buying: back to the menu, where the day is taken back as the back key would.
  GameObject& inGameWindow = *inGame.gameObject().FindChild("Window");
  UiButtonKey(s, {.name = "InGameMenuButton", .parent = &inGameWindow, .anchor = {0.28f, 0.0f}, .position = {0, 120},
                  .size = {360, 120}},
              "art/button_red.svg", "end_level_popup_menu")
      .onClick().AddListener([] { GameManager::Instance().ReturnToMenu(); });
  gm.priceInGamePopup = inGame;

  ConfirmBuyPopup& confirm = MakePopup<ConfirmBuyPopup>(s, canvas, "ConfirmBuyPopup");
  Image& window = PopupWindow(s, confirm, {820, 560}, "confirm_buy_title");
  GameObject& w = window.gameObject();
  TextLabel& what = UiLabel(s, {.name = "Offer", .parent = &w, .anchor = {0.5f, 0.56f}, .size = {740, 100}}, "", 52,
                            kInk);
  TintedButton& yes = UiButtonKey(s, {.name = "ConfirmBuyButton", .parent = &w, .anchor = {0.72f, 0.2f},
                                      .size = {320, 130}},
                                  "art/button_green.svg", "confirm_buy_yes");
  Ref<ConfirmBuyPopup> confirmRef = confirm;
  yes.onClick().AddListener([confirmRef] {
    if (confirmRef) confirmRef->ConfirmBuy();
  });
  TintedButton& no = UiButtonKey(s, {.name = "ConfirmCancelButton", .parent = &w, .anchor = {0.28f, 0.2f},
                                     .size = {320, 130}},
                                 "art/button_red.svg", "confirm_buy_no");
  no.onClick().AddListener([confirmRef] {
    if (confirmRef) confirmRef->Close();
  });
  BindOffers(shop, confirm, what);
  BindOffers(inGame, confirm, what);

  // The fruit counter's buy and plus buttons open the shop.
  if (auto* counter = SessionPart<FruitCount>(gm.fruits)) {
    Ref<BuyItemsPopup> shopRef = shop;
    auto open = [shopRef] {
      if (!shopRef || shopRef->gameObject().activeSelf()) return;
      shopRef->gameObject().SetActive(true);
      shopRef->Open();
    };
    if (counter->buyButton) counter->buyButton->onClick().AddListener(open);
    if (counter->plusButton) counter->plusButton->onClick().AddListener(open);
  }
}

}  // namespace jb::parts
