// The top bar: money, the order number and rating stars, the fruit stock; and the star row the screens share.

#include "scene/SceneParts.h"

#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "customers/StarsFillUI.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"
#include "platform/ui/RectTransform.h"
#include "session/GameManager.h"

namespace jb::parts {

// Three stars filled from the left by a rating.
StarsFillUI& StarRow(Scene& s, const UiDef& def, float starSize, float spacing) {
  GameObject& row = UiObject(s, def);
  StarsFillUI& fill = row.AddComponent<StarsFillUI>();
  for (int i = 0; i < 3; ++i) {
    const Vector2 at{spacing * (static_cast<float>(i) + 0.5f), 0};
    UiImage(s, {.name = "StarBack", .parent = &row, .anchor = {0, 0.5f}, .position = at, .size = {starSize, starSize}},
            "art/star.svg", {0.85f, 0.82f, 0.75f, 1});
    Image& star = UiImage(s, {.name = "Star", .parent = &row, .anchor = {0, 0.5f}, .position = at,
                              .size = {starSize, starSize}}, "art/star.svg", {1.0f, 0.76f, 0.1f, 1});
    star.type = Image::Type::Filled;
    star.fillMethod = Image::FillMethod::Horizontal;
    fill.stars.push_back(star);
  }
  return fill;
}

void BuildTopBar(Scene& s, GameObject& canvas, GameManager& gm) {
  GameObject& bar = UiObject(s, {.name = "TopBar", .parent = &canvas, .anchor = {0.5f, 1}, .position = {0, -20},
                                 .size = {1040, 150}, .pivot = {0.5f, 1}});
  // Hidden in the menu, which shows the day about to be played itself; it slides in when the first order opens.
  gm.showOnStartLevel.push_back(AnimatePanel(bar, {0, 180}, false));
  UiPanel(s, {.name = "BarBack", .parent = &bar, .stretch = true}, {1, 1, 1, 0.75f}).raycastTarget = false;

  // The pause button, at the left: it opens the pause popup (BuildPause binds it). The bar is hidden in the
  // menu, so the button shows only in play.
  TintedButton& pause = UiButton(s, {.name = "PauseButton", .parent = &bar, .anchor = {0, 0.5f}, .position = {22, 0},
                                     .size = {100, 100}, .pivot = {0, 0.5f}}, "art/button_red.svg", "");
  for (float x : {-16.0f, 16.0f})
    UiPanel(s, {.name = "PauseBar", .parent = &pause.gameObject(), .position = {x, 2}, .size = {18, 50}}, kCream)
        .raycastTarget = false;

  GameObject& money = UiObject(s, {.name = "Money", .parent = &bar, .anchor = {0, 0.5f}, .position = {138, 0},
                                   .size = {290, 110}, .pivot = {0, 0.5f}});
  UiImage(s, {.name = "CoinIcon", .parent = &money, .anchor = {0, 0.5f}, .size = {84, 84}, .pivot = {0, 0.5f}},
          "art/coin.svg");
  gm.moneyText = UiLabel(s, {.name = "MoneyText", .parent = &money, .anchor = {0, 0.5f}, .position = {96, 0},
                             .size = {194, 100}, .pivot = {0, 0.5f}}, "", 54, kInk);
  gm.moneyText->alignH = TextAlignH::Left;
  gm.coins = money.AddComponent<CoinsCount>();
  AnimateBump(money, "AddCoin");

  gm.orderText = UiLabel(s, {.name = "OrderText", .parent = &bar, .anchor = {0.53f, 0.62f}, .size = {250, 70}},
                         "", 48, kInk);
  gm.stars = StarRow(s, {.name = "Stars", .parent = &bar, .anchor = {0.53f, 0.22f}, .size = {240, 60}}, 60, 80);

  // The stock, right to left: the fruit icon with the plus button as a badge on its corner, the count, and the
  // buy button (a cart). Both buttons open the shop, from day 2 on. They sit inside the bar: the customer
  // cards below it cover its width from day 16 on.
  GameObject& stock = UiObject(s, {.name = "FruitStock", .parent = &bar, .anchor = {1, 0.5f}, .position = {-30, 0},
                                   .size = {330, 110}, .pivot = {1, 0.5f}});
  UiImage(s, {.name = "FruitIcon", .parent = &stock, .anchor = {1, 0.5f}, .position = {-12, 6}, .size = {86, 86},
              .pivot = {1, 0.5f}}, "art/fruit_apple_red.svg");
  gm.fruitAmmountText = UiLabel(s, {.name = "FruitText", .parent = &stock, .anchor = {1, 0.5f},
                                    .position = {-108, 0}, .size = {122, 100}, .pivot = {1, 0.5f}}, "", 56, kInk);
  gm.fruitAmmountText->alignH = TextAlignH::Right;
  FruitCount& fruits = stock.AddComponent<FruitCount>();
  gm.fruits = fruits;
  AnimateBump(stock, "AddFruit");

  TextLabel* plusCaption = nullptr;
  fruits.plusButton = UiAnimatedButton(s, {.name = "PlusButton", .parent = &stock, .anchor = {1, 0},
                                           .position = {6, -6}, .size = {58, 54}, .pivot = {1, 0}},
                                       "art/button_green.svg", "+", &plusCaption);
  plusCaption->fontSize = 46;
  TintedButton& buy = UiButton(s, {.name = "BuyButton", .parent = &stock, .anchor = {0, 0.5f}, .size = {96, 84},
                                   .pivot = {0, 0.5f}}, "art/button_green.svg", "");
  UiImage(s, {.name = "Cart", .parent = &buy.gameObject(), .size = {58, 58}}, "art/cart.svg");
  fruits.buyButton = buy;
}

}  // namespace jb::parts
