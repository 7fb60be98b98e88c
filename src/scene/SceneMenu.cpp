// The menu over the play, the closed sign at the end of a day, and the tutorial hints.

#include "scene/SceneParts.h"
#include "scene/SceneTexts.h"

#include "platform/animation/Animator.h"
#include "session/CallStartGame.h"
#include "session/GameManager.h"

namespace jb::parts {
namespace {

// A sign over the counter when the day is over; it goes when the next day starts.
void BuildClosedSign(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& sign = UiPanel(s, {.name = "ClosedSign", .parent = &canvas, .anchor = {0.5f, 0.36f}, .size = {560, 120}},
                        {0.85f, 0.33f, 0.15f, 1});
  sign.raycastTarget = false;
  UiTextKey(s, {.name = "Text", .parent = &sign.gameObject(), .stretch = true}, "closed_sign", 56, kCream).bold = true;
  gm.showOnEndLevel.push_back(AnimatePanel(sign.gameObject(), {0, 40}, false));
  gm.hideOnStartLevel.push_back(*sign.gameObject().GetComponent<Animator>());
}

void BuildHints(Scene& s, GameObject& canvas, GameManager& gm) {
  auto hint = [&](const char* name, const char* key, Vector2 anchor) -> GameObject& {
    GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .anchor = anchor, .size = {760, 150},
                                   .active = false});
    UiPanel(s, {.name = "HintBack", .parent = &obj, .stretch = true}, {1, 1, 1, 0.9f}).raycastTarget = false;
    UiTextKey(s, {.name = "HintText", .parent = &obj, .stretch = true}, key, 40, kInk);
    return obj;
  };
  gm.step1Cut = hint("Step1Cut", "tutorial_cut", {0.5f, 0.47f});
  gm.step2FruitMeter = hint("Step2FruitMeter", "tutorial_fruit_meter", {0.5f, 0.47f});
  gm.step3SatisfactionMeter = hint("Step3SatisfactionMeter", "tutorial_satisfaction", {0.5f, 0.5f});
  gm.step3Mix = hint("Step3Mix", "tutorial_mix", {0.5f, 0.40f});
  gm.step4BuyFruits = hint("Step4BuyFruits", "tutorial_buy_fruits", {0.5f, 0.47f});
  gm.step5CorrectFruit = hint("Step5CorrectFruit", "tutorial_correct_fruit", {0.5f, 0.47f});
}

void BuildMenuPanel(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& back = UiPanel(s, {.name = "Menu", .parent = &canvas, .stretch = true}, {0.99f, 0.93f, 0.80f, 0.92f});
  GameObject& menu = back.gameObject();
  gm.hideOnStartLevel.push_back(AnimatePanel(menu, {0, 0}, true));
  UiTextKey(s, {.name = "Title", .parent = &menu, .anchor = {0.5f, 0.72f}, .size = {900, 200}}, "menu_title", 120,
          {0.85f, 0.33f, 0.15f, 1})
      .bold = true;
  gm.startScreenText = UiLabel(s, {.name = "StartScreenText", .parent = &menu, .anchor = {0.5f, 0.56f},
                                   .size = {800, 100}}, "", 64, kInk);
  TintedButton& start = UiButtonKey(s, {.name = "StartButton", .parent = &menu, .anchor = {0.5f, 0.42f}, .size = {520, 160}},
                                    "art/button_green.svg", "menu_play");
  CallStartGame& call = start.gameObject().AddComponent<CallStartGame>();
  Ref<CallStartGame> callRef = call;
  start.onClick().AddListener([callRef] {
    if (callRef) callRef->StartGame();
  });
}

}  // namespace

// In this order: the menu covers the hints, which cover the sign.
void BuildMenu(Scene& s, GameObject& canvas, GameManager& gm) {
  BuildClosedSign(s, canvas, gm);
  BuildHints(s, canvas, gm);
  BuildMenuPanel(s, canvas, gm);
}

}  // namespace jb::parts
