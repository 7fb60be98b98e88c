// The end of a day: the rating's title and sound, then the tips paid in coin by coin through the tip
// panel's animations, with both buttons disabled until the last tip has gone. The tip panel's animation
// ends are called by hand here, in the order its clips would call them.

#include <gtest/gtest.h>

#include "customers/CoinsCount.h"
#include "i18n/I18n.h"
#include "popups/PopupScene.h"

namespace jb::test {
namespace {

Order Tipped(float tip, const Sprite& avatar) {
  Order order;
  order.tip = tip;
  order.avatar = avatar;
  return order;
}

// Plays the tip panel's chain to its end; the tip text and money seen at each coin.
struct Payout {
  std::vector<std::string> tipTexts;  // after each coin leaves
  std::vector<float> money;           // after each coin lands
  int coinBumps = 0;
};

Payout PayAll(PopupScene& s) {
  EndLevelPopup& end = *s.endLevel;
  Animator& panel = *s.tipPanel;
  Payout seen;
  for (int guard = 0; guard < 50 && panel.IsTriggerSet("NextTip"); ++guard) {
    panel.ResetTrigger("NextTip");
    EXPECT_TRUE(end.nextDayButton->isDisabled);
    end.NextTipAnimationFinished();
    while (panel.IsTriggerSet("AddCoin")) {
      panel.ResetTrigger("AddCoin");
      seen.tipTexts.push_back(end.tipText->text);
      EXPECT_TRUE(end.nextDayButton->isDisabled);
      EXPECT_TRUE(end.cancelButton->isDisabled);
      end.AddCoinAnimationEnded();
      seen.money.push_back(s.session().Money());
    }
    EXPECT_TRUE(panel.IsTriggerSet("HideTip"));
    panel.ResetTrigger("HideTip");
    EXPECT_TRUE(end.nextDayButton->isDisabled);  // still disabled while the last tip hides
    end.NextTip();
  }
  Animator& coins = *s.session().coins->GetComponent<Animator>();
  while (coins.IsTriggerSet("AddCoin")) {  // a trigger is set once however often it is asked for
    coins.ResetTrigger("AddCoin");
    ++seen.coinBumps;
  }
  return seen;
}

TEST(EndLevelPopup, ADayWithoutTipsEnablesBothButtonsAtOnce) {
  PopupScene s;
  std::deque<Order> none;
  s.endLevel->gameObject().SetActive(true);
  s.endLevel->nextDayButton->isDisabled = true;
  s.endLevel->Open(none, 0.8f);
  EXPECT_FALSE(s.endLevel->nextDayButton->isDisabled);
  EXPECT_FALSE(s.endLevel->cancelButton->isDisabled);
  EXPECT_FALSE(s.tipPanel->IsTriggerSet("NextTip"));
  EXPECT_NE(s.audio().Find(&s.threeStar), nullptr);
}

TEST(EndLevelPopup, TipsArePaidCoinByCoinIntoTheMoneyAndTheDaysEarnings) {
  PopupScene s(20);
  std::deque<Order>& queue = s.session().ordersWithTip;
  queue = {Tipped(0, s.avatarA), Tipped(0.25f, s.avatarB), Tipped(2.5f, s.avatarA)};
  s.session().GrantShownLater(2.75f, 0);  // as the end of the day grants them
  s.endLevel->gameObject().SetActive(true);
  s.endLevel->Open(queue, 0.8f);
  EXPECT_EQ(s.endLevel->tipText->text, "$0.00");
  EXPECT_TRUE(s.endLevel->avatar->sprite.texture == s.avatarA.texture);
  EXPECT_FLOAT_EQ(s.session().Money(), 20) << "shown as they are paid out";
  EXPECT_FLOAT_EQ(s.session().LedgerMoney(), 22.75f);

  const Payout seen = PayAll(s);
  // The 0 tip runs one coin of 0; 0.25 one coin; 2.5 coins of 1, 1 and 0.5.
  EXPECT_EQ(seen.tipTexts, (std::vector<std::string>{"$0.00", "$0.00", "$1.50", "$0.50", "$0.00"}));
  const std::vector<float> money{20, 20.25f, 21.25f, 22.25f, 22.75f};
  ASSERT_EQ(seen.money.size(), money.size());
  for (size_t i = 0; i < money.size(); ++i) EXPECT_FLOAT_EQ(seen.money[i], money[i]) << i;
  EXPECT_FLOAT_EQ(s.session().LevelEarnings(), 2.75f);
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(s.endLevel->nextDayButton->isDisabled);
  EXPECT_FALSE(s.endLevel->cancelButton->isDisabled);
  EXPECT_FLOAT_EQ(s.session().LedgerMoney(), 22.75f);
}

TEST(EndLevelPopup, ACoinIsShownPaidOnceAndNeverMoreThanTheDayGranted) {
  PopupScene s;
  std::deque<Order>& queue = s.session().ordersWithTip;
  queue = {Tipped(2.5f, s.avatarA), Tipped(0.25f, s.avatarB)};
  s.session().GrantShownLater(2.75f, 0);
  s.endLevel->gameObject().SetActive(true);
  s.endLevel->Open(queue, 0.8f);
  s.endLevel->NextTipAnimationFinished();  // the first coin of 1 leaves
  s.endLevel->AddCoinAnimationEnded();     // shown paid; the second coin leaves
  EXPECT_FLOAT_EQ(s.session().Money(), 21);
  // An animation end fired twice shows its coin once.
  s.endLevel->AddCoinAnimationEnded();
  s.endLevel->AddCoinAnimationEnded();
  s.endLevel->AddCoinAnimationEnded();
  EXPECT_FLOAT_EQ(s.session().LedgerMoney(), 22.75f) << "the ledger never moves during the payout";
  EXPECT_LE(s.session().Money(), 22.75f);
}

TEST(EndLevelPopup, TheRatingPicksTheSoundAndTheTitle) {
  struct Case {
    float rating;
    int stars;
    bool repeat;
  };
  const Case cases[] = {{0, 1, true},     {0.33f, 1, true},   {0.3333f, 2, false},
                        {0.5f, 2, false}, {0.66f, 3, false},  {1, 3, false}};
  for (const Case& c : cases) {
    PopupScene s;
    std::deque<Order> none;
    s.endLevel->gameObject().SetActive(true);
    s.endLevel->Open(none, c.rating);
    EXPECT_EQ(s.audio().Find(&s.oneStar) != nullptr, c.stars == 1) << c.rating;
    EXPECT_EQ(s.audio().Find(&s.twoStar) != nullptr, c.stars == 2) << c.rating;
    EXPECT_EQ(s.audio().Find(&s.threeStar) != nullptr, c.stars == 3) << c.rating;
    EXPECT_EQ(s.endLevel->titleText->text,
              I18n::GetText(c.repeat ? "end_level_popup_repeat_title" : "end_level_popup_title"))
        << c.rating;
  }
}

}  // namespace
}  // namespace jb::test
