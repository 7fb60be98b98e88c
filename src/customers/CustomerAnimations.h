#pragma once
// The animations of the customer display, built once and shared by every animator that plays them:
//
//   gm.ordersUI.push_back(AddOrderCard(card));  // the card's animator, then the card itself
//   AnimateTicket(ticketUI);                    // the ticket's own animator, bound to TicketUI::Finished
//
// All of them run on real time (AnimatorUpdateMode::UnscaledTime): the interface animates while popups hold
// game time at 0, and an angry customer's leave, which starts on real time, plays out at once.

#include <memory>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

namespace jb {

class GameObject;
class OrderUI;
class TicketUI;

// The customer card, on its root object (which needs a CanvasGroup for the fades):
//   "Hidden" (default) -Intro-> "Intro" -> "Waiting" -Active-> "Active" -> "Served";
//   from any state "Leave" plays the leave clip, whose end calls "Finish".
std::shared_ptr<AnimatorController> OrderCardController();
// Adds to a card object a CanvasGroup (if it has none), an Animator playing OrderCardController on real time
// with "Finish" bound, and then the OrderUI, which it returns. The animator must precede the card: it clears
// its triggers when enabled, and the card sets "Intro" in its own enable.
OrderUI& AddOrderCard(GameObject& card);

// The ticket, on its root object (which needs a CanvasGroup for the fades):
//   "Shown" (default); "PayOne" (from any state, again from itself) pops the ticket and calls "Finished" at its
//   end; "Hide" fades out to "Hidden" and cuts a running coin clip before its end event; "Show" fades in;
//   "SatisfactionHurt" shakes the shown ticket. Triggers that arrive while hidden are taken without effect, so
//   a late "Hide" cannot hide the next order's ticket.
std::shared_ptr<AnimatorController> TicketController();
// Adds a CanvasGroup (if none) and an Animator playing TicketController on real time, bound to Finished.
// Put the returned animator in the session's showOnStartLevel so the ticket shows again for every order.
Animator& AnimateTicket(TicketUI& ticket);

// The coin beside the money counter (the ticket's coinsAnimator): "AddCoin" pops a coin up and fades it.
std::shared_ptr<AnimatorController> CoinController();
// A counter's bump on `trigger` ("AddCoin" for CoinsCount, "AddFruit" for FruitCount), again on each trigger.
std::shared_ptr<AnimatorController> CounterController(std::string_view trigger);

}  // namespace jb
