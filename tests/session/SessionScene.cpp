#include "session/SessionScene.h"

#include <gtest/gtest.h>

#include "blending/Glass.h"
#include "blending/SpriteButton.h"
#include "platform/device/Input.h"

namespace jb::test {
namespace {

TextLabel& Label(Scene& s, GameObject& parent, const char* name) {
  return s.Create({.name = name, .parent = &parent}).AddComponent<TextLabel>();
}

template <class P> P& PopupOn(Scene& s, GameObject& canvas, const char* name) {
  return s.Create({.name = name, .parent = &canvas, .active = false}).AddComponent<P>();
}

}  // namespace

// The world starts with an empty first argument because the real builder needs content_, which is
// filled only in the body; Restart then hands it over.
SessionScene::SessionScene(double unixStart, GameServices services) : world({}, 1, unixStart), services_(services) {
  ContentResult loaded = ContentLoader().Load();
  if (!loaded) ADD_FAILURE() << loaded.error;
  content_ = std::move(loaded.content);
  world.Restart(Builder());
  scene().Build();
}

Scene::Builder SessionScene::Builder() {
  std::shared_ptr<GameContent> content = content_;
  const GameServices services = services_;
  return [content, services](Scene& s) {
    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<Canvas>();
    GameObject& holder = s.Create({.name = "GameManager"});
    GameManager& gm = holder.AddComponent<GameManager>();
    gm.prizePopup = PopupOn<Popup>(s, canvas, "PrizePopup");
    gm.priceInGamePopup = PopupOn<Popup>(s, canvas, "PriceInGamePopup");
    gm.noMoreMoneyPopup = PopupOn<Popup>(s, canvas, "NoMoreMoneyPopup");
    gm.endLevelPopup = PopupOn<EndLevelPopup>(s, canvas, "EndLevelPopup");
    GameObject& labels = s.Create({.name = "Labels", .parent = &canvas});
    gm.dayPopupText = Label(s, labels, "DayPopupText");
    gm.levelEarningsPopupText = Label(s, labels, "LevelEarnings");
    gm.levelReputationPopupText = Label(s, labels, "LevelReputation");
    gm.nextDayText = Label(s, labels, "NextDayText");
    gm.orderText = Label(s, labels, "OrderText");
    gm.moneyText = Label(s, labels, "MoneyText");
    gm.fruitAmmountText = Label(s, labels, "FruitText");
    gm.startScreenText = Label(s, labels, "StartScreenText");
    gm.ticket = s.Create({.name = "Ticket", .parent = &canvas, .active = false}).AddComponent<TicketUI>();
    gm.stars = s.Create({.name = "Stars", .parent = &canvas}).AddComponent<StarsFillUI>();
    gm.starsPopup = s.Create({.name = "StarsPopup", .parent = &canvas}).AddComponent<StarsFillUI>();
    for (int i = 0; i < 4; ++i)
      gm.ordersUI.push_back(s.Create({.name = "Card" + std::to_string(i), .parent = &canvas, .active = false})
                                .AddComponent<OrderUI>());
    // A blender with its parts set, as the game's scene sets them (one without is warned about at Start).
    GameObject& blender = s.Create({.name = "Mixer"});
    Mixer& mixer = blender.AddComponent<Mixer>();
    mixer.content = s.Create({.name = "Juice", .parent = &blender, .active = false});
    mixer.knifes = s.Create({.name = "Knifes", .parent = &blender});
    mixer.button = s.Create({.name = "MixButton", .parent = &blender}).AddComponent<SpriteButton>();
    Glass& glass = s.Create({.name = "Glass"}).AddComponent<Glass>();
    glass.content = s.Create({.name = "GlassJuice", .parent = &glass.gameObject()});
    mixer.glass = glass;
    gm.mixer = mixer;
    Advertising& advertising = s.Create({.name = "Advertising"}).AddComponent<Advertising>();
    advertising.network = services.ads;
    gm.advertising = advertising;
    AnalyticsManager& analytics = s.Create({.name = "Analytics"}).AddComponent<AnalyticsManager>();
    analytics.sink = services.analytics;
    gm.analytics = analytics;
    gm.fruitMeterListUI = s.Create({.name = "FruitMeters", .parent = &canvas});
    gm.step1Cut = s.Create({.name = "Step1Cut", .active = false});
    gm.step2FruitMeter = s.Create({.name = "Step2FruitMeter", .active = false});
    gm.step3SatisfactionMeter = s.Create({.name = "Step3SatisfactionMeter", .active = false});
    gm.step3Mix = s.Create({.name = "Step3Mix", .active = false});
    gm.step4BuyFruits = s.Create({.name = "Step4BuyFruits", .active = false});
    gm.step5CorrectFruit = s.Create({.name = "Step5CorrectFruit", .active = false});
    gm.recipes = content->recipes;
    gm.limits = content->limits;
    gm.fruitsSprites = content->fruitsSprites;
    gm.fruitObjects = content->fruitObjects;
    gm.day1recipe = content->day1recipe;
    gm.day2recipe = content->day2recipe;
  };
}

// Restart comes first so that the old session's save is done before meanwhile edits the store and
// cannot overwrite those edits. The clock moves after that save and before Build, so the new
// session finds the time passed: 0.1 hours is 360 seconds.
void SessionScene::Relaunch(double hoursLater, const std::function<void()>& meanwhile) {
  world.Restart(Builder());
  if (meanwhile) meanwhile();
  world.clock().Advance(hoursLater * 3600.0);
  scene().Build();
}

void SessionScene::ServeOpenOrder(LevelOfAngry mood) {
  GameManager& gm = session();
  ASSERT_TRUE(gm.currentOrder);
  // Adds each recipe fruit in its target amount, which puts an order that was empty exactly on its
  // recipe.
  for (const FruitAmmount& target : gm.currentOrder->recipe->fruitAmmounts) gm.UpdateOrder(target.fruit, target.ammount);
  gm.Mixing();
  gm.EndOrder();
  gm.OrderServed();
  gm.ClientLeave(mood, Sprite{});
}

void SessionScene::PressEscape() {
  // The key is down for one step only; Input is shared state, so without the release later steps
  // would still see it held.
  Input::SetKey(KeyCode::Escape, true);
  world.Step();
  Input::SetKey(KeyCode::Escape, false);
}

}  // namespace jb::test
