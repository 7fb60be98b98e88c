/*
 * Builds animator controllers from keyed clips and attaches them to order cards and tickets. Poses
 * are single-key clips that hold a resting look, longer clips move between looks, and triggers or
 * exit times lead from state to state. The card, ticket and coin controllers are made once and
 * shared, while a counter's is made anew on each call. Clip events go to the component bound on
 * the animator, which is how a card or ticket learns that its clip has ended.
 */
#include "customers/CustomerAnimations.h"

#include <string>

#include "customers/OrderUI.h"
#include "customers/TicketUI.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace jb {
namespace {

// Keys alpha, scale and rotation even where they rest, as the card, ticket and coin clips do, so
// no state relies on what an interrupted clip left behind: a PayOne that cuts Hurt at -7 degrees
// still starts upright.
std::shared_ptr<AnimationClip> Pose(const char* name, float alpha, float scale) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->Track("", Property::Alpha).Key(0, alpha);
  clip->Track("", Property::LocalScale).Key(0, {scale, scale, 1});
  clip->Track("", Property::LocalRotationZ).Key(0, 0.0f);
  return clip;
}

void EnsureCanvasGroup(GameObject& object) {
  if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
}

}  // namespace

// The first call builds the controller and later calls return the same one, so a change made
// through the pointer reaches every card.
std::shared_ptr<AnimatorController> OrderCardController() {
  static const std::shared_ptr<AnimatorController> controller = [] {
    auto intro = std::make_shared<AnimationClip>("Intro", 0.35f);
    intro->Track("", Property::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f);
    intro->Track("", Property::LocalScale)
        .Key(0, {0.6f, 0.6f, 1})
        .Key(0.25f, {1.08f, 1.08f, 1}, Ease::Out)
        .Key(0.35f, {1, 1, 1}, Ease::InOut);
    intro->Track("", Property::LocalRotationZ).Key(0, 0.0f);
    auto active = std::make_shared<AnimationClip>("Active", 0.25f);
    active->Track("", Property::Alpha).Key(0, 1.0f);
    // Ends at 1.1, the scale that Served holds and Leave starts from, so the card does not jump
    // between them; keep the three values equal.
    active->Track("", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.25f, {1.1f, 1.1f, 1}, Ease::Out);
    active->Track("", Property::LocalRotationZ).Key(0, 0.0f);
    auto leave = std::make_shared<AnimationClip>("Leave", 0.45f);
    leave->Track("", Property::Alpha).Key(0, 1.0f).Key(0.15f, 1.0f).Key(0.45f, 0.0f);
    leave->Track("", Property::LocalScale)
        .Key(0, {1.1f, 1.1f, 1})
        .Key(0.12f, {1.18f, 1.18f, 1}, Ease::Out)
        .Key(0.45f, {0.4f, 0.4f, 1}, Ease::In);
    leave->Track("", Property::LocalRotationZ).Key(0, 0.0f).Key(0.45f, -12.0f, Ease::In);
    // Placed on the last keys, when the card has faded out, so Finish does not run while it can
    // still be seen.
    leave->Event(0.45f, "Finish");

    auto c = std::make_shared<AnimatorController>();
    c->State("Hidden", Pose("Hidden", 0, 0.6f));
    c->State("Intro", intro);
    c->State("Waiting", Pose("Waiting", 1, 1));
    c->State("Active", active);
    c->State("Served", Pose("Served", 1, 1.1f));
    c->State("Leave", leave);
    // No transition leads out of Leave, so the card stays there at alpha 0 once the clip is over.
    c->AnyStateTransition("Leave").OnTrigger(OrderUI::leaveAnim);
    c->Transition("Hidden", "Intro").OnTrigger("Intro");
    c->Transition("Intro", "Waiting").AtExitTime(1.0f);
    c->Transition("Waiting", "Active").OnTrigger("Active");
    c->Transition("Active", "Served").AtExitTime(1.0f);
    return c;
  }();
  return controller;
}

OrderUI& AddOrderCard(GameObject& card) {
  EnsureCanvasGroup(card);
  Animator& animator = card.AddComponent<Animator>();
  animator.controller = OrderCardController();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  OrderUI& ui = card.AddComponent<OrderUI>();
  // The controller is shared, so the event is bound on this card's animator, which sends Finish to
  // its own OrderUI.
  animator.BindEvent("Finish", ui, &OrderUI::Finish);
  return ui;
}

std::shared_ptr<AnimatorController> TicketController() {
  static const std::shared_ptr<AnimatorController> controller = [] {
    auto show = std::make_shared<AnimationClip>("Show", 0.25f);
    show->Track("", Property::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f);
    show->Track("", Property::LocalScale).Key(0, {0.8f, 0.8f, 1}).Key(0.25f, {1, 1, 1}, Ease::Out);
    show->Track("", Property::LocalRotationZ).Key(0, 0.0f);
    auto payOne = std::make_shared<AnimationClip>("PayOne", 0.3f);
    payOne->Track("", Property::Alpha).Key(0, 1.0f);
    payOne->Track("", Property::LocalScale)
        .Key(0, {1, 1, 1})
        .Key(0.1f, {1.12f, 1.12f, 1}, Ease::Out)
        .Key(0.3f, {1, 1, 1}, Ease::InOut);
    payOne->Track("", Property::LocalRotationZ).Key(0, 0.0f);
    // Sits at the very end of the clip, so a Hide or Show that interrupts PayOne earlier also
    // prevents this call.
    payOne->Event(0.3f, "Finished");
    auto hurt = std::make_shared<AnimationClip>("Hurt", 0.36f);
    hurt->Track("", Property::Alpha).Key(0, 1.0f);
    hurt->Track("", Property::LocalScale).Key(0, {1, 1, 1});
    hurt->Track("", Property::LocalRotationZ)
        .Key(0, 0.0f)
        .Key(0.06f, -7.0f)
        .Key(0.15f, 6.0f)
        .Key(0.24f, -4.0f)
        .Key(0.36f, 0.0f);
    auto hide = std::make_shared<AnimationClip>("Hide", 0.2f);
    hide->Track("", Property::Alpha).Key(0, 1.0f).Key(0.2f, 0.0f);
    hide->Track("", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.2f, {0.8f, 0.8f, 1}, Ease::In);
    hide->Track("", Property::LocalRotationZ).Key(0, 0.0f);

    auto c = std::make_shared<AnimatorController>();
    c->State("Shown", Pose("Shown", 1, 1));
    c->State("Show", show);
    c->State("PayOne", payOne);
    c->State("Hurt", hurt);
    c->State("Hide", hide);
    c->State("Hidden", Pose("Hidden", 0, 0.8f));
    // Looks exactly like Hidden, so stepping into it and back uses up a trigger without any
    // visible change.
    c->State("StayHidden", Pose("StayHidden", 0, 0.8f));
    c->Trigger("Show").Trigger("Hide").Trigger("PayOne").Trigger("SatisfactionHurt");
    // Hide is not an any-state transition: from Hidden it would fade in and out again.
    for (const char* from : {"Shown", "Show", "PayOne", "Hurt"}) c->Transition(from, "Hide").OnTrigger("Hide");
    // A repeated PayOne restarts the clip and its event: triggers at 0 and 0.2 s give one
    // Finished, at 0.5 s.
    c->AnyStateTransition("PayOne").OnTrigger("PayOne").AllowTransitionToSelf();
    c->AnyStateTransition("Show").OnTrigger("Show");
    // Only Shown answers this trigger, so a shake cannot cut PayOne short and lose its Finished
    // event.
    c->Transition("Shown", "Hurt").OnTrigger("SatisfactionHurt");
    c->Transition("Show", "Shown").AtExitTime(1.0f);
    c->Transition("PayOne", "Shown").AtExitTime(1.0f);
    c->Transition("Hurt", "Shown").AtExitTime(1.0f);
    c->Transition("Hide", "Hidden").AtExitTime(1.0f);
    // Late triggers meet a hidden ticket: take them, change nothing.
    c->Transition("Hidden", "StayHidden").OnTrigger("Hide");
    c->Transition("Hidden", "StayHidden").OnTrigger("SatisfactionHurt");
    // Returns to Hidden so that the next late trigger finds its transition again.
    c->Transition("StayHidden", "Hidden").AtExitTime(1.0f);
    return c;
  }();
  return controller;
}

// Call it once per ticket: the CanvasGroup is added only if absent, but the Animator is added
// without such a check.
Animator& AnimateTicket(TicketUI& ticket) {
  GameObject& object = ticket.gameObject();
  EnsureCanvasGroup(object);
  Animator& animator = object.AddComponent<Animator>();
  animator.controller = TicketController();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.BindEvent("Finished", ticket, &TicketUI::Finished);
  return animator;
}

std::shared_ptr<AnimatorController> CoinController() {
  static const std::shared_ptr<AnimatorController> controller = [] {
    auto coin = std::make_shared<AnimationClip>("Coin", 0.35f);
    coin->Track("", Property::Alpha).Key(0, 1.0f).Key(0.2f, 1.0f).Key(0.35f, 0.0f);
    coin->Track("", Property::LocalScale)
        .Key(0, {0.5f, 0.5f, 1})
        .Key(0.12f, {1.2f, 1.2f, 1}, Ease::Out)
        .Key(0.35f, {1, 1, 1});
    coin->Track("", Property::LocalRotationZ).Key(0, 0.0f);
    auto c = std::make_shared<AnimatorController>();
    // Alpha 0 keeps the coin invisible between payments.
    c->State("Idle", Pose("Idle", 0, 1));
    c->State("Coin", coin);
    c->AnyStateTransition("Coin").OnTrigger("AddCoin").AllowTransitionToSelf();
    c->Transition("Coin", "Idle").AtExitTime(1.0f);
    return c;
  }();
  return controller;
}

// Builds a new controller on each call because the trigger differs between counters. Its clips key
// only scale, so they need no CanvasGroup and leave alpha and rotation as they are.
std::shared_ptr<AnimatorController> CounterController(std::string_view trigger) {
  auto idle = std::make_shared<AnimationClip>("Idle");
  idle->Track("", Property::LocalScale).Key(0, {1, 1, 1});
  auto bump = std::make_shared<AnimationClip>("Bump", 0.12f);
  bump->Track("", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.05f, {1.15f, 1.15f, 1}).Key(0.12f, {1, 1, 1});
  auto c = std::make_shared<AnimatorController>();
  c->State("Idle", idle);
  c->State("Bump", bump);
  // Coins can arrive faster than the 0.12 s bump lasts, so each trigger restarts it instead of
  // waiting for Idle.
  c->AnyStateTransition("Bump").OnTrigger(trigger).AllowTransitionToSelf();
  c->Transition("Bump", "Idle").AtExitTime(1.0f);
  return c;
}

}  // namespace jb
