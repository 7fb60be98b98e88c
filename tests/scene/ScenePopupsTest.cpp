// The game scene's popups as built: their buttons, animations and bindings working together, driven by
// the buttons' actions and real time as a player's presses would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "customers/FruitCount.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "popups/BuyItemsPopup.h"
#include "popups/EndLevelPopup.h"
#include "popups/GiftPopup.h"
#include "scene/GameScene.h"
#include "scene/ReturningPlayerScene.h"
#include "session/GameManager.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"

namespace jb::test {
namespace {

// A returning player on `day` with `money`; the gift is due only when asked for.
class GameScene : public ReturningPlayerScene {
 public:
  GameScene(int32_t day, float money, bool giftDue = false)
      : ReturningPlayerScene({.day = day, .money = money, .fruit = {}, .giftDue = giftDue}) {}
};

// The end of a day with two tips to pay, 2.5 and 0.25, opened at a rating of 0.8.
EndLevelPopup& OpenPayoutOfTwoTips(GameScene& game) {
  EndLevelPopup& end = *SessionPart<EndLevelPopup>(game.session().endLevelPopup);
  std::deque<Order>& queue = game.session().ordersWithTip;
  Order a, b;
  a.tip = 2.5f;
  b.tip = 0.25f;
  queue = {a, b};
  game.session().GrantShownLater(2.75f, 0);  // as the end of the day grants them
  end.gameObject().SetActive(true);
  end.Open(queue, 0.8f);
  return end;
}

TEST(ScenePopups, TheShopFromTheFruitCounterDeclinedAndLeftResumesTheGame) {
  GameScene game(3, 30);
  SessionPart<FruitCount>(game.session().fruits)->buyButton->onClick().Invoke();
  game.Run(0.5);
  ASSERT_TRUE(game.Shown("ShopPopup"));
  EXPECT_EQ(Time::timeScale(), 0);
  game.Press("ShopOffer1");
  game.world.Step();
  ASSERT_TRUE(game.Shown("ConfirmBuyPopup"));
  game.Press("ConfirmCancelButton");  // before the shop has finished hiding
  game.Run(1.0);
  EXPECT_TRUE(game.Shown("ShopPopup"));
  EXPECT_FALSE(game.Shown("ConfirmBuyPopup"));
  EXPECT_EQ(Time::timeScale(), 0);
  game.Press("ShopContinueButton");
  game.Run(0.5);
  EXPECT_FALSE(game.Shown("ShopPopup"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(game.session().Money(), 30);
}

TEST(ScenePopups, ConfirmingAnOfferBuysItAndResumesTheGame) {
  GameScene game(3, 30);
  const ShopOffer offer = ShippedAssets()->content->offers.at(1);  // the second offer, whatever it holds
  ASSERT_LE(offer.price, 30);
  SessionPart<FruitCount>(game.session().fruits)->plusButton->onClick().Invoke();
  game.Run(0.5);
  game.Press("ShopOffer1");
  game.Run(0.5);
  EXPECT_EQ(game.Find("Offer").GetComponent<TextLabel>()->text,
            std::to_string(offer.ammount) + " fruits   $" + GameManager::FormatMoney(offer.price));
  game.Press("ConfirmBuyButton");
  EXPECT_FLOAT_EQ(game.session().Money(), 30 - offer.price);
  EXPECT_EQ(Time::timeScale(), 1);
  game.Run(1.0);
  EXPECT_EQ(game.session().FruitAmmount(), offer.ammount);
  EXPECT_FALSE(game.Shown("ShopPopup"));
  EXPECT_FALSE(game.Shown("ConfirmBuyPopup"));
}

TEST(ScenePopups, TheOutOfFruitPromptIsTheShopAndLetsPlayGoOnOnlyWithFruit) {
  GameScene game(3, 30);
  game.Press("StartButton");
  game.Run(0.5);
  ASSERT_TRUE(game.Shown("PriceInGamePopup"));
  const TintedButton& go = *game.Find("InGameContinueButton").GetComponent<TintedButton>();
  EXPECT_TRUE(go.isDisabled);
  const ShopOffer offer = ShippedAssets()->content->offers.at(0);
  ASSERT_GE(offer.ammount, 20) << "room for the few thrown after the purchase";
  game.Press("InGameOffer0");
  game.Run(0.5);
  game.Press("ConfirmBuyButton");
  game.Run(1.5);
  EXPECT_FALSE(game.Shown("PriceInGamePopup"));
  EXPECT_FALSE(game.Shown("ConfirmBuyPopup"));
  // The offer's fruit came in; play has gone on and thrown a few since.
  EXPECT_GT(game.session().FruitAmmount(), offer.ammount - 10);
  EXPECT_LE(game.session().FruitAmmount(), offer.ammount);
  EXPECT_FLOAT_EQ(game.session().Money(), 30 - offer.price);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(ScenePopups, TheGiftOpensAndHandsEverythingOverOnRealTime) {
  GameScene game(3, 20, /*giftDue=*/true);
  ASSERT_TRUE(game.Shown("PrizePopup"));
  EXPECT_FALSE(game.Shown("CollectButton"));
  game.Run(0.5);
  game.Press("OpenGiftButton");
  const GiftPopup& gift = *game.Find("PrizePopup").GetComponent<GiftPopup>();
  const float money = gift.currentMoney;
  const auto fruit = static_cast<int32_t>(gift.currentFruits);
  EXPECT_GE(money, 5);
  EXPECT_GE(fruit, 10);
  game.Run(0.5);
  game.Press("CollectButton");
  game.Run(6.0);
  EXPECT_FALSE(game.Shown("PrizePopup"));
  EXPECT_FLOAT_EQ(game.session().Money(), 20 + money);
  EXPECT_EQ(game.session().FruitAmmount(), fruit);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(ScenePopups, TheEndOfADayPaysItsTipsThroughTheTipPanelThenOffersItsButtons) {
  GameScene game(3, 20);
  EndLevelPopup& end = OpenPayoutOfTwoTips(game);
  game.Run(0.5);
  EXPECT_TRUE(end.nextDayButton->isDisabled);
  game.Run(5.0);
  EXPECT_FLOAT_EQ(game.session().Money(), 22.75f);
  EXPECT_FALSE(end.nextDayButton->isDisabled);
  EXPECT_FALSE(end.cancelButton->isDisabled);
  EXPECT_FLOAT_EQ(game.session().LedgerMoney(), 22.75f);
}

// Leaving the game while a gift or the tips are being handed over keeps them: they were the player's, and
// saved, before the hand-over began.
TEST(ScenePopups, LeavingDuringTheGiftOrThePayoutKeepsWhatWasStillToCome) {
  {
    GameScene game(3, 20, /*giftDue=*/true);
    game.Run(0.5);
    game.Press("OpenGiftButton");
    const GiftPopup& gift = *game.Find("PrizePopup").GetComponent<GiftPopup>();
    const float money = gift.currentMoney;
    const auto fruit = static_cast<int32_t>(gift.currentFruits);
    game.Run(0.5);
    game.Press("CollectButton");
    game.Run(0.3);
    ASSERT_GT(gift.currentMoney, 0) << "still handing over";
    game.world.Restart(GameSceneBuilder(ShippedAssets()));
    EXPECT_FLOAT_EQ(game.world.store().GetFloat("Money", -1), 20 + money);
    EXPECT_EQ(game.world.store().GetInt("FruitAmmount", -1), fruit);
  }
  {
    GameScene game(3, 20);
    OpenPayoutOfTwoTips(game);
    game.Run(0.6);
    ASSERT_LT(game.session().Money(), 22.75f) << "still paying out";
    game.world.Restart(GameSceneBuilder(ShippedAssets()));
    EXPECT_FLOAT_EQ(game.world.store().GetFloat("Money", -1), 22.75f);
  }
}

TEST(ScenePopups, TheSettingsOpenFromTheMenuAndCloseBackToTheGame) {
  GameScene game(3, 20);
  game.Press("MenuSettingsButton");
  game.Run(0.5);
  ASSERT_TRUE(game.Shown("SettingsPopup"));
  EXPECT_EQ(Time::timeScale(), 0);
  game.Press("SettingsCloseButton");
  game.Run(0.5);
  EXPECT_FALSE(game.Shown("SettingsPopup"));
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace jb::test
