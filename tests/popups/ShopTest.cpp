// The fruit shop: offers enabled by the money, a purchase through the confirmation, the in-game variant's
// continue button, and a purchase the money no longer covers.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "popups/PopupScene.h"

namespace jb::test {
namespace {

TEST(Shop, AnOfferIsEnabledWhenTheMoneyCoversItsPriceAndGreyedOtherwise) {
  PopupScene s(9.5f);
  BuyItemsPopup& shop = *s.shop;
  shop.shopItems[0].price = 9.5f;  // equal to the money: affordable
  PopupScene::Show(shop);
  s.world.Step();
  EXPECT_TRUE(shop.shopItems[0].buyButton->isEnabled);
  EXPECT_FALSE(shop.shopItems[1].buyButton->isEnabled);  // 10
  EXPECT_FALSE(shop.shopItems[3].buyButton->isEnabled);  // 40
  const ShopButton& greyed = *shop.shopItems[1].buyButton;
  ASSERT_FALSE(greyed.images.empty());
  EXPECT_EQ(greyed.images[0]->color, greyed.disabledImageColor);
}

TEST(Shop, ConfirmingBuysOnceTakesThePriceAtOnceAndCountsTheFruitIn) {
  PopupScene s(20);
  BuyItemsPopup& shop = *s.shop;
  ConfirmBuyPopup& confirm = *s.confirm;
  PopupScene::Show(shop);
  s.Run(0.5);
  confirm.SelectItem(1);  // 50 fruit for 10
  confirm.gameObject().SetActive(true);
  confirm.Open(shop);
  s.Run(0.5);
  EXPECT_FALSE(shop.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);

  confirm.ConfirmBuy();
  EXPECT_FLOAT_EQ(s.session().Money(), 10);
  EXPECT_EQ(s.session().FruitAmmount(), 0);  // the counter counts it in over the next frames
  EXPECT_EQ(Time::timeScale(), 1);
  s.world.Step();
  EXPECT_EQ(s.session().FruitAmmount(), 0);
  s.Run(1.0);
  EXPECT_EQ(s.session().FruitAmmount(), 50);
  EXPECT_FALSE(shop.gameObject().activeSelf());
  EXPECT_FALSE(confirm.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(s.session().FruitsIncomming());
}

TEST(Shop, TheFruitCountsInInStepsOfTen) {
  PopupScene s(20);
  PopupScene::Show(*s.shop);
  s.shop->BuyFruits(1);
  std::vector<int32_t> seen;
  for (int i = 0; i < 60 && s.session().FruitAmmount() < 50; ++i) {
    s.world.Step();
    if (seen.empty() || seen.back() != s.session().FruitAmmount()) seen.push_back(s.session().FruitAmmount());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 10, 20, 30, 40, 50}));
}

TEST(Shop, TheInGameContinueButtonWaitsForStock) {
  struct Case {
    bool inGame;
    int32_t stock;
    bool disabled;
  };
  for (const Case c : {Case{true, 0, true}, Case{true, -1, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    PopupScene s;
    s.shop->inGame = c.inGame;
    s.session().SetFruitAmmount(c.stock);
    PopupScene::Show(*s.shop);
    s.world.Step();
    EXPECT_EQ(s.shop->continueButton->isDisabled, c.disabled) << c.inGame << " " << c.stock;
  }
  // Enabled on the first frame with stock.
  PopupScene s;
  s.shop->inGame = true;
  PopupScene::Show(*s.shop);
  s.world.Step();
  ASSERT_TRUE(s.shop->continueButton->isDisabled);
  s.session().SetFruitAmmount(5);
  s.world.Step();
  EXPECT_FALSE(s.shop->continueButton->isDisabled);
}

TEST(Shop, DecliningReturnsToTheShopWithItsOffersRefreshed) {
  PopupScene s(20);
  BuyItemsPopup& shop = *s.shop;
  PopupScene::Show(shop);
  s.Run(0.5);
  s.confirm->gameObject().SetActive(true);
  s.confirm->Open(shop);
  s.Run(0.5);
  s.session().AddMoney(25, false);  // 45 now: every offer is affordable when the shop comes back
  s.confirm->Close();
  s.Run(0.5);
  EXPECT_TRUE(shop.gameObject().activeSelf());
  EXPECT_TRUE(shop.shopItems[3].buyButton->isEnabled);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST(Shop, AnOfferTheMoneyNoLongerCoversBuysNothing) {
  PopupScene s(12);
  BuyItemsPopup& shop = *s.shop;
  PopupScene::Show(shop);
  s.world.Step();
  // Both offers of 5 and 10 were enabled when the shop opened; pressed in one frame, only the first is paid.
  ASSERT_TRUE(shop.shopItems[0].buyButton->isEnabled);
  ASSERT_TRUE(shop.shopItems[1].buyButton->isEnabled);
  shop.BuyFruits(0);
  shop.BuyFruits(1);
  EXPECT_FLOAT_EQ(s.session().Money(), 7);
  s.Run(1.0);
  EXPECT_EQ(s.session().FruitAmmount(), 20);
  // An id that names no offer buys nothing either.
  shop.BuyFruits(7);
  shop.BuyFruits(-1);
  EXPECT_FLOAT_EQ(s.session().Money(), 7);
}

}  // namespace
}  // namespace jb::test
