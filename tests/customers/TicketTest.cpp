// The order ticket: its texts, the count-down of a payment, and whom each coin goes back to.

#include <gtest/gtest.h>

#include <vector>

#include "customers/CustomerScene.h"

namespace jb::test {
namespace {

TEST(Ticket, ShowsTheDayAndOrderNumberAndCountsThePriceDown) {
  struct Case {
    float price;
    const char* first;
    std::vector<std::string> steps;
  };
  // SetOrder's text has a dollar sign and no zero before the point; the texts after a coin have
  // the zero and no sign. A coin takes 1 but stops at nothing: 2.5 gives 1.50, 0.50, then 0.00.
  const Case cases[] = {
      {2.5f, "$2.50", {"1.50", "0.50", "0.00"}},
      {1, "$1.00", {"0.00"}},
      {0.5f, "$.50", {"0.00"}},
      {12, "$12.00", {"11.00", "10.00"}},
      {0, "$.00", {"0.00"}},
  };
  CustomerScene s;
  TicketUI& ticket = s.ticket();
  for (const Case& c : cases) {
    // One ticket serves all the cases, so SetOrder must replace an unfinished price: the 12 case
    // stops at 10.00 and the next has to show $.00.
    ticket.SetOrder(1, c.price);
    EXPECT_EQ(ticket.total->text, c.first) << c.price;
    for (const std::string& step : c.steps) {
      ticket.PayOne(s.card(0));
      EXPECT_EQ(ticket.total->text, step) << c.price;
      EXPECT_GE(ticket.price, 0);
    }
  }
  struct Number {
    int32_t day, order;
    const char* text;
  };
  // The three zeros are a fixed prefix, not padding to four digits, so order 12 reads 00012.
  for (const Number& n : {Number{1, 1, "Day 1 - 0001"}, Number{3, 2, "Day 3 - 0002"}, Number{3, 12, "Day 3 - 00012"}}) {
    s.session().SetDay(n.day);
    ticket.SetOrder(n.order, 1);
    EXPECT_EQ(ticket.orderNumber->text, n.text);
  }
}

TEST(Ticket, HandsEachCoinBackToTheCardThatAskedForIt) {
  CustomerScene s;
  s.StartDay(10);  // two customers; the first is served
  GameManager& gm = s.session();
  OrderUI& served = s.card(0);
  OrderUI& other = s.card(1);
  Order order = gm.orders.front();
  // This is a copy, so the level that makes the other card pay leaves the session's own order as
  // it was.
  order.satisfactionLevel = 1;
  const float before = gm.Money();
  other.EvaluateDrink(order);  // the other card pays, while the served one is current
  ASSERT_EQ(s.ticket().payer(), &other);
  // Stopping at the first rise in money catches the state after a single coin, with 1.5 still to
  // pay.
  ASSERT_TRUE(s.RunUntil([&] { return gm.Money() > before; }, 1));
  EXPECT_FLOAT_EQ(other.remainingPrice, 1.5f);
  EXPECT_FLOAT_EQ(served.remainingPrice, 0);
  EXPECT_FALSE(served.paying);
  EXPECT_TRUE(served.gameObject().activeSelf());
}

TEST(Ticket, ACardThatStoppedPayingIgnoresALateCoin) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  OrderUI& card = s.card(0);
  gm.currentOrder->satisfactionLevel = 0.25f;
  gm.EndOrder();
  gm.OrderServed();  // angry: no payment
  const float before = gm.Money();
  card.PayOneFinish();
  EXPECT_FLOAT_EQ(gm.Money(), before);
  EXPECT_FALSE(card.paying);
}

TEST(Ticket, HideCutsARunningCoinClipBeforeItsEndEvent) {
  CustomerScene s;
  s.StartDay();
  GameManager& gm = s.session();
  TicketUI& ticket = s.ticket();
  Animator& animator = *ticket.GetComponent<Animator>();
  gm.currentOrder->satisfactionLevel = 1;
  gm.EndOrder();
  gm.OrderServed();
  s.world.Step(3);
  // Hide has to come while the clip still runs, or there would be no end event left to cut off.
  ASSERT_TRUE(animator.IsInState("PayOne"));
  const float before = gm.Money();
  ticket.Hide();
  s.world.Step();
  EXPECT_TRUE(animator.IsInState("Hide"));
  s.world.RunFor(1);
  EXPECT_FLOAT_EQ(gm.Money(), before) << "no Finished for the cut clip";
  EXPECT_TRUE(animator.IsInState("Hidden"));
  EXPECT_FALSE(s.coin().IsTriggerSet("AddCoin"));

  // A late second Hide is taken while hidden, so it cannot hide the next order's ticket.
  ticket.Hide();
  // The wait lets the hidden state use up the trigger before Show is set; one still pending would
  // pull the ticket out of Shown.
  s.world.RunFor(0.2);
  animator.SetTrigger("Show");
  s.world.RunFor(0.5);
  EXPECT_TRUE(animator.IsInState("Shown"));
}

}  // namespace
}  // namespace jb::test
