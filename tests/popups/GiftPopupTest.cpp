// The daily gift: its amounts within the bounds, and the hand-over one unit at a time, money first,
// through the popup's animation ends (called by hand here), until it hides.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "popups/PopupScene.h"

namespace jb::test {
namespace {

TEST(GiftPopup, TheMoneyStaysBelowItsMaximumAndDayOneGivesNoFruit) {
  PopupScene s;
  GiftPopup& gift = *s.gift;  // money 5 to 10, fruit 2 to 4, maxima excluded
  PopupScene::Show(gift);
  std::set<float> money, fruit;
  for (int i = 0; i < 200; ++i) {
    s.session().SetDay(i % 2 == 0 ? 1 : 2);
    gift.Open();  // each offer's box opens once
    gift.OpenGift();
    money.insert(gift.currentMoney);
    if (s.session().Day() == 1) {
      EXPECT_EQ(gift.currentFruits, 0);
      EXPECT_EQ(gift.fruits->text, "+ 0");
    } else {
      fruit.insert(gift.currentFruits);
    }
  }
  EXPECT_EQ(money, (std::set<float>{5, 6, 7, 8, 9}));
  EXPECT_EQ(fruit, (std::set<float>{2, 3}));
  // Equal bounds give the minimum.
  gift.minMoney = gift.maxMoney = 4;
  gift.Open();
  gift.OpenGift();
  EXPECT_EQ(gift.currentMoney, 4);
}

TEST(GiftPopup, OpeningTellsTheSessionTheGiftIsTaken) {
  PopupScene s;
  s.session().rewardAvailable = true;
  PopupScene::Show(*s.gift);
  s.gift->OpenGift();
  EXPECT_FALSE(s.session().rewardAvailable);
  EXPECT_TRUE(s.gift->GetComponent<Animator>()->IsTriggerSet("OpenGift"));
}

TEST(GiftPopup, MoneyIsHandedOverBeforeFruitOneUnitAtATimeThenItHides) {
  PopupScene s(20);
  s.session().SetDay(3);
  s.session().SetTutorialStep(5);
  GiftPopup& gift = *s.gift;
  gift.minMoney = gift.maxMoney = 7;
  gift.minFruits = gift.maxFruits = 3;
  PopupScene::Show(gift);
  gift.OpenGift();
  gift.OpenGift();  // a second press of the box draws and grants nothing more
  EXPECT_FLOAT_EQ(s.session().Money(), 20) << "shown as each unit is handed over";
  EXPECT_FLOAT_EQ(s.world.store().GetFloat("Money"), 27) << "the player's, and saved, from the moment it opened";
  EXPECT_EQ(s.world.store().GetInt("FruitAmmount"), 3);
  Animator& own = *gift.GetComponent<Animator>();
  std::string order;
  gift.GiveGifts();
  gift.GiveGifts();  // a second press while the first unit is on its way changes nothing
  for (int guard = 0; guard < 20; ++guard) {
    EXPECT_FLOAT_EQ(s.session().LedgerMoney(), 27);
    EXPECT_EQ(s.session().LedgerFruits(), 3);
    if (own.IsTriggerSet("GiveOneMoney")) {
      own.ResetTrigger("GiveOneMoney");
      order += 'm';
      gift.OneMoneyFinished();
    } else if (own.IsTriggerSet("GiveOneFruit")) {
      own.ResetTrigger("GiveOneFruit");
      order += 'f';
      gift.OneFruitFinished();
    } else {
      break;
    }
  }
  EXPECT_EQ(order, "mmmmmmmfff");
  EXPECT_FLOAT_EQ(s.session().Money(), 27);
  EXPECT_FLOAT_EQ(s.session().LevelEarnings(), 0);
  EXPECT_EQ(s.session().FruitAmmount(), 3);
  EXPECT_EQ(gift.money->text, "+$ 0");
  EXPECT_EQ(gift.fruits->text, "+ 0");
  // The hide was asked for; it ends on real time and resumes the game.
  s.Run(0.5);
  EXPECT_FALSE(gift.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(GiftPopup, AnEmptyGiftHidesAtTheFirstHandOver) {
  PopupScene s;
  GiftPopup& gift = *s.gift;
  gift.minMoney = gift.maxMoney = 0;
  PopupScene::Show(gift);
  gift.OpenGift();
  gift.GiveGifts();
  s.Run(0.5);
  EXPECT_FALSE(gift.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(s.session().Money(), 20);
}

}  // namespace
}  // namespace jb::test
