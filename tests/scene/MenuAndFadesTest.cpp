// The menu as a screen of its own, and the fades between the screens: nothing that should stay hidden shows
// while the menu gives way to the play, nor while the end of a day fades out into the next.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "i18n/I18n.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "customers/OrderUI.h"
#include "customers/TicketUI.h"
#include "popups/EndLevelPopup.h"
#include "scene/TutorialHints.h"
#include "scene/GameScene.h"
#include "scene/ReturningPlayerScene.h"
#include "session/GameManager.h"
#include "session/StoredMoment.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"
#include "widgets/ScreenFade.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"

namespace jb::test {
namespace {

// A returning player in the menu with the last completed day `day`, past the tutorial and the gift.
class MenuScene : public ReturningPlayerScene {
 public:
  explicit MenuScene(int32_t day) : ReturningPlayerScene({.day = day, .money = 50, .fruit = 200, .giftDue = false}) {}
};

// How much of an object the player sees: its groups' alphas up to the canvas, times its own colour's, and
// nothing when it or a parent is hidden.
float SeenAlpha(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return 0;
  float alpha = 1;
  if (const Graphic* g = obj.GetComponent<Image>()) alpha = g->color.a;
  if (const Graphic* g = obj.GetComponent<TextLabel>()) alpha = g->color.a;
  for (const GameObject* o = &obj; o; o = o->parent())
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

// The object at a path of child names ("NextDayButton/Caption") under `root`, or null.
GameObject* ChildAt(GameObject& root, std::string_view path) {
  GameObject* obj = &root;
  while (obj && !path.empty()) {
    const size_t slash = path.find('/');
    obj = obj->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return obj;
}

TEST(Menu, IsAnOpaqueScreenWithTheDayAboutToBePlayedAndNoTopBar) {
  MenuScene game(4);
  GameObject& menu = game.Find("Menu");
  EXPECT_FLOAT_EQ(SeenAlpha(menu), 1) << "nothing of the play screen shows through the menu";
  EXPECT_EQ(game.Find("StartScreenText").GetComponent<TextLabel>()->text, "Start day 5");
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("StartScreenText")), 1);
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("TopBar")), 0) << "the bar's \"Day 4\" would contradict \"Start day 5\"";
  EXPECT_GT(SeenAlpha(game.Find("StartButton")), 0);
  EXPECT_GT(SeenAlpha(game.Find("MenuSettingsButton")), 0);
  EXPECT_FALSE(game.Find("TopBar").GetComponent<CanvasGroup>()->blocksRaycasts)
      << "the hidden bar's shop buttons must not take taps in the menu";

  game.session().StartLevel();
  game.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("Menu")), 0);
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("TopBar")), 1) << "the bar comes in with the day";
  EXPECT_TRUE(game.Find("TopBar").GetComponent<CanvasGroup>()->blocksRaycasts);
}

// The interface moves on real time: a popup holds game time at 0 while cards come in, the ticket takes a coin
// and the counters pulse behind it, and each must still finish its move.
TEST(InterfaceMotion, RunsOnRealTimeWhileTheGameIsHeld) {
  MenuScene game(4);
  GameManager& gm = game.session();
  Time::SetTimeScale(0);
  gm.StartLevel();
  game.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("Menu")), 0) << "the menu's fade";
  EXPECT_FLOAT_EQ(SeenAlpha(game.Find("TopBar")), 1) << "the top bar's entrance";
  ASSERT_FALSE(gm.ordersUI.empty());
  Animator& card = *gm.ordersUI.front()->GetComponent<Animator>();
  EXPECT_TRUE(card.IsInState("Served")) << "the first card's entrance and highlight, now at "
                                        << card.currentStateName();
  Animator& ticket = *gm.ticket->GetComponent<Animator>();
  EXPECT_TRUE(ticket.IsInState("Shown")) << ticket.currentStateName();
  struct Pulse {
    const char* what;
    Animator* animator;
    const char* trigger;
    const char* from;
  };
  const Pulse pulses[] = {{"the ticket's coin", &ticket, "PayOne", "Shown"},
                          {"the money counter", gm.coins->GetComponent<Animator>(), "AddCoin", "Idle"},
                          {"the fruit counter", gm.fruits->GetComponent<Animator>(), "AddFruit", "Idle"}};
  for (const Pulse& p : pulses) {
    ASSERT_NE(p.animator, nullptr) << p.what;
    ASSERT_TRUE(p.animator->IsInState(p.from)) << p.what << " is in " << p.animator->currentStateName();
    p.animator->SetTrigger(p.trigger);
    game.world.Step(2);
    EXPECT_FALSE(p.animator->IsInState(p.from)) << p.what << " starts";
    game.world.RunFor(1.0);
    EXPECT_FALSE(p.animator->IsTriggerSet(p.trigger)) << p.what;
    EXPECT_NE(p.animator->currentStateName(), p.trigger) << p.what << " ends";
  }
  Time::SetTimeScale(1);
}

// A new player's first day with the shipped content: the hints follow one another in their place, and the
// mixing hint shows as the meter nears its mark.
TEST(FirstDay, TheHintsShowOneAtATimeUpToTheMixingHint) {
  SteppedScene world;
  GameManager& gm = StartNewPlayersFirstDay(world);  // the first fruit is thrown
  const TutorialHints& hints = *world.scene().FindObjectOfType<TutorialHints>();
  auto seen = [&]() -> std::string { return hints.seen() ? hints.seen()->gameObject().name : "none"; };
  ASSERT_FALSE(gm.day1recipe.fruitAmmounts.empty());
  const FruitType kind = gm.day1recipe.fruitAmmounts.front().fruit;
  EXPECT_EQ(seen(), "Step1Cut");
  struct Step {
    float add;
    const char* seen;
  };
  // The running tally: 1.0 (no hint: the cut hint goes with the first piece), 2.0 (the meter hint), 3.2
  // (step 3: the meter hint goes), 3.7 (the mixing hint).
  for (const Step& st : {Step{1.0f, "none"}, Step{1.0f, "Step2FruitMeter"}, Step{1.2f, "none"},
                         Step{0.5f, "Step3Mix"}}) {
    gm.UpdateOrder(kind, st.add);
    world.Step();
    EXPECT_EQ(seen(), st.seen) << "after adding " << st.add;
  }
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(hints.seen()->alpha, 1);
}

TEST(MenuToPlay, NeitherTheClosedSignNorTheNextDaysCaptionShowsOnTheWay) {
  MenuScene game(4);
  game.session().StartLevel();  // the day becomes 5 and the caption is rewritten for day 6 at once
  bool menuWasSeen = false;
  for (int frame = 0; frame < 60; ++frame) {
    game.world.Step();
    EXPECT_FLOAT_EQ(SeenAlpha(game.Find("ClosedSign")), 0) << "frame " << frame;
    const GameObject& caption = game.Find("StartScreenText");
    if (caption.GetComponent<TextLabel>()->text != "Start day 5") {
      EXPECT_FLOAT_EQ(SeenAlpha(caption), 0) << "frame " << frame << ": the menu shows the day after";
    }
    menuWasSeen = menuWasSeen || SeenAlpha(game.Find("Menu")) > 0;
  }
  EXPECT_TRUE(menuWasSeen) << "the menu fades out rather than vanish";
}

TEST(EndOfDay, TheNextDaysTextsNeverShowWhileThePopupFadesOut) {
  MenuScene game(4);
  GameManager& gm = game.session();
  gm.StartLevel();
  game.world.RunFor(1.0);
  EndLevelPopup& end = *SessionPart<EndLevelPopup>(gm.endLevelPopup);
  gm.EndDay();
  game.world.RunFor(6.0);
  ASSERT_TRUE(end.gameObject().activeInHierarchy());
  ASSERT_FALSE(end.nextDayButton->isDisabled);
  const char* texts[] = {"DayText", "Earnings", "Reputation", "NextDayButton/Caption"};
  GameObject& window = *end.gameObject().FindChild("Window");
  std::map<std::string, std::string> before;
  for (const char* path : texts) {
    GameObject* label = ChildAt(window, path);
    ASSERT_NE(label, nullptr) << path;
    EXPECT_GT(SeenAlpha(*label), 0) << path << " shows while the popup is open";
    before[path] = label->GetComponent<TextLabel>()->text;
  }
  end.nextDayButton->onClick().Invoke();
  bool fadeSeen = false;
  for (int frame = 0; frame < 60 && end.gameObject().activeInHierarchy(); ++frame) {
    game.world.Step();
    if (SeenAlpha(end.gameObject()) <= 0) continue;
    fadeSeen = true;
    for (const char* path : texts) {
      const GameObject& label = *ChildAt(window, path);
      if (label.GetComponent<TextLabel>()->text != before[path]) {
        EXPECT_FLOAT_EQ(SeenAlpha(label), 0) << path << " at frame " << frame;
      }
    }
  }
  EXPECT_TRUE(fadeSeen);
  EXPECT_FALSE(end.gameObject().activeInHierarchy());
  // Opened again, the popup shows its texts.
  gm.EndDay();
  game.world.RunFor(1.0);
  for (const char* path : texts) EXPECT_GT(SeenAlpha(*ChildAt(window, path)), 0) << path;
}

// The menu shows the purse: the money and the fruit stock, and follows them when they change there (a gift).
TEST(Menu, ShowsTheMoneyAndTheFruitStock) {
  MenuScene game(4);
  game.world.Step();
  const TextLabel& money = *game.Find("MenuMoney").GetComponent<TextLabel>();
  const TextLabel& fruit = *game.Find("MenuFruitStock").GetComponent<TextLabel>();
  EXPECT_GT(SeenAlpha(game.Find("MenuMoney")), 0);
  EXPECT_EQ(money.text, "50.00");
  EXPECT_EQ(fruit.text, "200");
  game.session().AddMoney(7, false);
  game.session().AddFruits(5, false);
  game.world.Step();
  EXPECT_EQ(money.text, "57.00");
  EXPECT_EQ(fruit.text, "205");
}

// Menu to play and back is a change of screen in a colour that covers everything at once and fades away on
// real time; the day starts, and the reload back to the menu saves, at the moments they always did.
TEST(ScreenFade, CoversTheChangeFromTheMenuToADayAndBackWithoutDelayingIt) {
  MenuScene game(4);
  auto coverage = [&] { return game.world.scene().FindObjectOfType<ScreenFade>()->coverage(); };
  EXPECT_EQ(coverage(), 0) << "the game's first screen comes without one";
  game.Find("StartButton").GetComponent<TintedButton>()->onClick().Invoke();
  EXPECT_FALSE(game.session().isInMenu) << "the day started on the press, as before";
  EXPECT_EQ(coverage(), 1);
  game.Run(0.2);
  EXPECT_GT(coverage(), 0);
  EXPECT_LT(coverage(), 1);
  game.Run(0.5);
  EXPECT_EQ(coverage(), 0);
  EXPECT_FALSE(game.Find("ScreenFade").GetComponent<Image>()->raycastTarget);

  game.session().ReturnToMenu();
  game.world.Step(2);
  EXPECT_TRUE(game.session().mainMenu);
  EXPECT_EQ(game.world.store().GetInt("Day"), 4) << "saved by the reload as before";
  EXPECT_GT(coverage(), 0.8f) << "the menu comes out of the colour";
  game.Run(0.6);
  EXPECT_EQ(coverage(), 0);
}

}  // namespace
}  // namespace jb::test
