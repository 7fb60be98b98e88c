// The customer card: entrance, patience, judging the drink, paying coin by coin through the ticket, and leaving.

#include <gtest/gtest.h>

#include <vector>

#include "customers/CustomerScene.h"
#include "platform/core/Time.h"

namespace jb::test {
namespace {

// The open order is mixed with the given quality and poured: the card judges it.
void Serve(CustomerScene& s, float quality) {
  // Needs an open order, since currentOrder is dereferenced. The quality is written before
  // EndOrder and OrderServed because the card's verdict is based on it. The mood, phrase and sound
  // are in place when this returns, with no frame run.
  GameManager& gm = s.session();
  gm.currentOrder->satisfactionLevel = quality;
  gm.EndOrder();
  gm.OrderServed();
}

TEST(OrderCard, AHappyCustomerPaysTwoAndAHalfAsOneOneAndAHalfThroughTheTicket) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  // The recipe's name has replaced [JUICE] in the phrase.
  EXPECT_EQ(card.text->text, "One Sunrise, please.");
  EXPECT_EQ(s.ticket().total->text, "$2.50");
  EXPECT_EQ(s.ticket().orderNumber->text, "Day 1 - 0001");

  Serve(s, 1);
  EXPECT_EQ(card.Satisfaction(), LevelOfAngry::Happy);
  EXPECT_EQ(card.text->text, "Delicious!");
  EXPECT_NE(s.audio().Find(&s.happySound), nullptr);
  EXPECT_EQ(s.audio().Find(&s.angrySound), nullptr);

  std::vector<float> coins;
  // Starts with the label as it stands right after the pour, so the first entry is already 1.50,
  // before any frame has run.
  std::vector<std::string> shown{s.ticket().total->text};
  float money = gm.Money();
  const bool ended = s.RunUntil(
      [&] {
        // Each change of the money is stored as one coin, and the last known sum moves along with
        // it. The check runs after every frame, so coins that land in different frames are kept
        // apart.
        if (gm.Money() != money) coins.push_back(gm.Money() - money), money = gm.Money();
        if (s.ticket().total->text != shown.back()) shown.push_back(s.ticket().total->text);
        return gm.endDay;
      },
      5);
  ASSERT_TRUE(ended);
  // 2.5 is paid as 1, 1 and the remaining 0.5, while the label counts down what is still owed:
  // 1.50, 0.50, 0.00.
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_FLOAT_EQ(coins[0], 1);
  EXPECT_FLOAT_EQ(coins[1], 1);
  EXPECT_FLOAT_EQ(coins[2], 0.5f);
  EXPECT_EQ(shown, (std::vector<std::string>{"1.50", "0.50", "0.00"})) << "the first step is shown at once";
  EXPECT_FLOAT_EQ(gm.LevelEarnings(), 2.5f);
  EXPECT_EQ(gm.happyClients, 1);
  EXPECT_FALSE(card.gameObject().activeSelf()) << "the leave animation ends by hiding the card";
  ASSERT_EQ(gm.ordersWithTip.size(), 1u);
  // The tip entry keeps the picture of the customer who paid, which is the second one for the
  // first card.
  EXPECT_EQ(gm.ordersWithTip[0].avatar.texture, card.clientSprites[1].texture);
}

TEST(OrderCard, TheMoodFollowsTheDrinksQuality) {
  struct Case {
    float quality;
    bool timedOutBefore;
    LevelOfAngry mood;
    float paid;
    bool angrySound;
  };
  // In these rows 0.49 is still angry, 0.5 is normal and 0.75 is happy. Normal and happy customers
  // both pay the full price. A customer who has already timed out pays nothing even for a perfect
  // drink.
  const Case cases[] = {
      {0, false, LevelOfAngry::Angry, 0, true},       {0.25f, false, LevelOfAngry::Angry, 0, true},
      {0.49f, false, LevelOfAngry::Angry, 0, true},   {0.5f, false, LevelOfAngry::Normal, 2.5f, false},
      {0.75f, false, LevelOfAngry::Happy, 2.5f, false}, {1, false, LevelOfAngry::Happy, 2.5f, false},
      {1, true, LevelOfAngry::NoPay, 0, true},
  };
  for (const Case& c : cases) {
    CustomerScene s;
    s.StartDay();
    GameManager& gm = s.session();
    OrderUI& card = s.card(0);
    if (c.timedOutBefore) card.SetSatisfaction(LevelOfAngry::NoPay);
    // Payments are measured against this sum, so the test doesn't depend on the money the session
    // starts with.
    const float before = gm.Money();
    Serve(s, c.quality);
    EXPECT_EQ(card.Satisfaction(), c.mood) << c.quality;
    EXPECT_EQ(s.audio().Find(&s.angrySound) != nullptr, c.angrySound) << c.quality;
    // Exactly one of the two sounds plays: a normal customer gets the happy one, a timed-out
    // customer the angry one.
    EXPECT_EQ(s.audio().Find(&s.happySound) != nullptr, !c.angrySound) << c.quality;
    ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 6)) << c.quality;
    EXPECT_FLOAT_EQ(gm.Money() - before, c.paid) << c.quality;
    EXPECT_EQ(gm.happyClients, c.mood == LevelOfAngry::Happy ? 1 : 0) << c.quality;
    EXPECT_EQ(gm.regularClients, c.mood == LevelOfAngry::Normal ? 1 : 0) << c.quality;
  }
}

TEST(OrderCard, AnAngryCustomerWaitsThreeSecondsOfRealTimeEvenWhileTimeStandsStill) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  Serve(s, 0.25f);
  EXPECT_EQ(card.text->text, "Yuck!");
  Time::SetTimeScale(0);  // a popup opened
  const float dial = card.time->value;
  // Stops just short of the three seconds, so the day can't have ended yet. The 0.8 s allowed
  // below covers the last tenth and the leave clip.
  s.world.RunFor(2.9);
  EXPECT_FALSE(gm.endDay);
  EXPECT_FLOAT_EQ(card.time->value, dial) << "patience stands still at time scale 0";
  EXPECT_TRUE(s.RunUntil([&] { return gm.endDay; }, 0.8)) << "the pause and the leave run on real time";
  EXPECT_EQ(gm.happyClients + gm.regularClients, 0);
  // The time scale is global, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST(OrderCard, APriceOfZeroEndsThePaymentAtOnce) {
  CustomerScene s;
  // Changed before StartDay, which opens the order from this recipe. The scene's own recipe member
  // is a separate copy and keeps its price.
  s.session().day1recipe.price = 0;
  s.StartDay();
  GameManager& gm = s.session();
  const float before = gm.Money();
  Serve(s, 1);
  // With nothing to pay, the ticket is never given a payer, yet the customer still leaves and
  // counts as happy.
  EXPECT_EQ(s.ticket().payer(), nullptr) << "no coin animation";
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 2));
  EXPECT_FLOAT_EQ(gm.Money(), before);
  EXPECT_EQ(gm.happyClients, 1);
}

TEST(OrderCard, AHappyCustomerWhosePatienceFallsBelowAThirdWhilePayingLeavesContent) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  card.totalTime = 10;
  // At 10 s of total patience, 0.05 s more brings the share down to 0.3. That is about three
  // frames, well before the coins are through.
  card.currentTime = 6.95f;  // 0.305 of the patience left
  Serve(s, 1);
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 3));
  // The mood at leaving is what gets counted, not the verdict on the drink.
  EXPECT_EQ(gm.regularClients, 1);
  EXPECT_EQ(gm.happyClients, 0);
  EXPECT_FLOAT_EQ(gm.LevelEarnings(), 2.5f) << "the price is paid in full";
}

// ---- patience running out

TEST(OrderCard, TheServedCustomerTimesOutOnceAndLeavesWithoutPaying) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  // Shortened so that the wait runs out within the 2.2 s allowed.
  card.totalTime = 2;
  ASSERT_TRUE(s.RunUntil([&] { return card.cancelled; }, 2.2));
  EXPECT_EQ(card.Satisfaction(), LevelOfAngry::NoPay);
  EXPECT_EQ(card.text->text, "Too slow!");
  EXPECT_TRUE(gm.currentOrderClosed) << "the session closed the order";
  // The trigger may already have been used up by the animator, so either the pending trigger or
  // the state it leads to is accepted.
  EXPECT_TRUE(s.ticket().GetComponent<Animator>()->IsTriggerSet("Hide") ||
              s.ticket().GetComponent<Animator>()->IsInState("Hide"));

  // The session heard once: a second CancelOrder would restart the three seconds before the leave.
  const double cancelledAt = Time::realtimeSinceStartup();
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 4));
  const double waited = Time::realtimeSinceStartup() - cancelledAt;
  EXPECT_GT(waited, 3.0);
  // The upper bound is the three-second pause, 0.45 s for the leave clip and 0.1 s of slack for
  // frame steps. A pause that started over later would overrun it.
  EXPECT_LT(waited, 3.0 + 0.45 + 0.1) << "the pause, then the leave clip";
  EXPECT_EQ(gm.happyClients + gm.regularClients, 0);
  EXPECT_TRUE(gm.levelFailed) << "the only customer left: rating 0";
  EXPECT_TRUE(gm.ordersWithTip.empty());
}

TEST(OrderCard, AWaitingCustomerTimesOutWithoutReachingTheSessionsCount) {
  CustomerScene s;
  s.StartDay(10);  // day 11: two customers
  GameManager& gm = s.session();
  ASSERT_EQ(gm.levelOrderCount, 2);
  // The first card belongs to the order being served, so the second one is the customer still in
  // the queue.
  OrderUI& waiting = s.card(1);
  ASSERT_TRUE(waiting.gameObject().activeSelf());
  waiting.totalTime = 1;
  ASSERT_TRUE(s.RunUntil([&] { return waiting.cancelled; }, 1.2));
  // The list holds the orders still waiting. The served one is in currentOrder, so removing this
  // one leaves the list empty.
  EXPECT_TRUE(gm.orders.empty()) << "its order is removed from the day";
  EXPECT_EQ(waiting.text->text, "Too slow!");
  EXPECT_FALSE(gm.currentOrderClosed) << "the served order goes on";

  // The waiting card leaves by itself, and neither the day nor the served order with ID 0 is
  // affected.
  ASSERT_TRUE(s.RunUntil([&] { return !waiting.gameObject().activeSelf(); }, 4));
  EXPECT_FALSE(gm.endDay);
  ASSERT_TRUE(gm.currentOrder);
  EXPECT_EQ(gm.currentOrder->ID, 0);

  Serve(s, 1);
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 3));
  EXPECT_EQ(gm.happyClients, 1);
  EXPECT_FALSE(gm.levelFailed) << "one point of two orders";
}

TEST(OrderCard, PatienceRunningOutWhilePayingStopsThePaymentAndReportsNoPay) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  const float before = gm.Money();
  Serve(s, 1);
  ASSERT_TRUE(s.RunUntil([&] { return gm.Money() > before; }, 1));  // the first coin is in
  // The 0.2 s left are too short for the second coin, so the time-out falls in the middle of its
  // animation.
  card.currentTime = card.totalTime - 0.2f;  // mid-way through the second coin
  ASSERT_TRUE(s.RunUntil([&] { return card.cancelled; }, 0.4));
  EXPECT_EQ(s.ticket().payer(), nullptr);
  // A trigger left pending would start another coin after the payment was stopped.
  EXPECT_FALSE(s.coin().IsTriggerSet("AddCoin"));
  // Read after the time-out, so the comparison at the end of the day shows whether a late coin
  // still came in.
  const float paid = gm.Money() - before;
  EXPECT_LT(paid, 2.5f);
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 4));
  EXPECT_FLOAT_EQ(gm.Money() - before, paid) << "the coin cut by the hide is never handed over";
  EXPECT_EQ(gm.happyClients + gm.regularClients, 0);
  EXPECT_TRUE(gm.ordersWithTip.empty());
}

TEST(OrderCard, PatienceDroppingPastZeroInOneFrameTimesOutButLeavesContent) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  // A frame lasts about 0.017 s, far more than the 0.001 s left, so the time-out and the
  // low-patience step both fall in the same frame.
  card.currentTime = card.totalTime - 0.001f;  // from above 0.3 to below 0 in the next frame
  s.world.Step();
  EXPECT_TRUE(card.cancelled);
  EXPECT_EQ(card.text->text, "Too slow!");
  EXPECT_EQ(card.Satisfaction(), LevelOfAngry::Normal) << "the low-patience step follows the time-out";
  ASSERT_TRUE(s.RunUntil([&] { return gm.endDay; }, 4));
  // The session counts the mood the card leaves with, and that is Normal here, although the
  // time-out phrase was shown.
  EXPECT_EQ(gm.regularClients, 1);
}

// ---- pictures and the dial

TEST(OrderCard, CardsCycleThroughThePicturesFromTheSecond) {
  // The scene sets the picture index to 0, and each card moves it on before taking its picture, so
  // the first card shows number 1 and the second number 2.
  CustomerScene s;
  s.StartDay(10);
  EXPECT_EQ(s.card(0).avatarSprite().texture, s.card(0).clientSprites[1].texture);
  EXPECT_EQ(s.card(1).avatarSprite().texture, s.card(1).clientSprites[2].texture);
  // The meter shows the customer being served, not the one waiting.
  EXPECT_EQ(s.meter().image->sprite.texture, s.card(0).avatarSprite().texture);
  // Long enough for the entrance to finish, so that both cards have settled in their states.
  s.world.RunFor(0.8);
  EXPECT_TRUE(s.card(0).GetComponent<Animator>()->IsInState("Served")) << "entered, then marked as served";
  EXPECT_TRUE(s.card(1).GetComponent<Animator>()->IsInState("Waiting"));
}

TEST(OrderCard, TheDialEmptiesWithThePatienceOnGameTime) {
  CustomerScene s;
  s.StartDay();
  OrderUI& card = s.card(0);
  // With 4 s in total, 2 s leave half. Another 0.9 s leave 1.1 of 4, or 0.275, just under the 0.3
  // at which the mood drops.
  card.totalTime = 4;
  s.world.RunFor(2);
  // The tolerance of 0.02 is 0.08 s of patience here, which covers the frame already run by
  // StartDay and the rounding of steps.
  EXPECT_NEAR(card.time->value, 0.5f, 0.02f);
  EXPECT_NEAR(card.time->radialImage->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(card.Satisfaction(), LevelOfAngry::Happy);
  s.world.RunFor(0.9);
  EXPECT_LT(card.time->value, 0.3f);
  EXPECT_EQ(card.Satisfaction(), LevelOfAngry::Normal) << "low patience lowers the mood once";
}

}  // namespace
}  // namespace jb::test
