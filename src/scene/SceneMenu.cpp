// The menu, the closed sign at the end of a day, and the tutorial hints.

#include "scene/SceneParts.h"
#include "scene/SceneTexts.h"

#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scene/CutHintText.h"
#include "scene/TutorialHints.h"
#include "localisation/I18nLegacyTextTranslator.h"
#include "widgets/CallStartGame.h"
#include "session/GameManager.h"
#include "widgets/ScreenFade.h"
#include "widgets/TextMirror.h"

namespace jb::parts {
namespace {

// A sign over the counter when the day is over; it goes when the next day starts.
void BuildClosedSign(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& sign = UiPanel(s, {.name = "ClosedSign", .parent = &canvas, .anchor = {0.5f, 0.36f}, .size = {560, 120}},
                        {0.85f, 0.33f, 0.15f, 1});
  sign.raycastTarget = false;
  TextLabel& signText = UiTextKey(s, {.name = "Text", .parent = &sign.gameObject(), .stretch = true}, "closed_sign",
                                  56, kCream);
  signText.bold = true;
  signText.rectTransform().sizeDelta = {-40, -10};
  FitText(signText, 40);
  gm.showOnEndLevel.push_back(AnimatePanel(sign.gameObject(), {0, 40}, false));
  gm.hideOnStartLevel.push_back(*sign.gameObject().GetComponent<Animator>());
}

// The tutorial's hints, in three places clear of the fruit's flight (it rises at the left of the middle, peaks
// below the ticket and falls into the blender and past it on the right): hints that can show at the same time
// never share a place, and in each place one at a time shows (TutorialHints).
//   left, under the meters   cutting, the meters, mixing, the right fruit: one after another
//   top right, under the bar    the rubbish hint, which may come at any step
//   middle, under the cards     the hint to buy fruit, which may come with the rubbish hint
struct HintPlace {
  const char* name;
  Vector2 position;  // bottom left corner, in canvas pixels from the canvas's bottom left
  Vector2 size;
};
inline constexpr HintPlace kFlightHints{"TutorialHints", {14, 600}, {330, 300}};
inline constexpr HintPlace kHazardHints{"HazardHints", {716, 1400}, {350, 340}};
inline constexpr HintPlace kShopHints{"ShopHints", {384, 1190}, {400, 200}};

void BuildHints(Scene& s, GameObject& canvas, GameManager& gm) {
  auto place = [&](const HintPlace& p) -> TutorialHints& {
    GameObject& slot = UiObject(s, {.name = p.name, .parent = &canvas, .anchor = {0, 0}, .position = p.position,
                                    .size = p.size, .pivot = {0, 0}});
    return slot.AddComponent<TutorialHints>();
  };
  TutorialHints& flight = place(kFlightHints);
  TutorialHints& hazard = place(kHazardHints);
  TutorialHints& shop = place(kShopHints);
  auto hint = [&](TutorialHints& hints, const HintPlace& at, const char* name, const char* key) -> GameObject& {
    const Vector2 size = at.size;
    GameObject& obj = UiObject(s, {.name = name, .parent = &hints.gameObject(), .active = false, .stretch = true});
    CanvasGroup& group = obj.AddComponent<CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    hints.hints.push_back(group);
    // The bubble in two halves that meet at the tip of its tail, so that stretching the bubble to the hint's
    // size stretches neither the tail nor the light bulb: the left half keeps the bulb in its top left corner,
    // and each half keeps its share of the tail at the edge where they meet.
    constexpr float kHalfWidth = 380, kArtHeight = 160;
    UiSlicedImage(s, {.name = "HintBack", .parent = &obj, .anchor = {0, 0.5f}, .size = {size.x / 2, size.y},
                      .pivot = {0, 0.5f}},
                  "art/hint.svg", {.left = 90, .bottom = 48, .right = 40, .top = 100}, {0, 0, kHalfWidth, kArtHeight});
    UiSlicedImage(s, {.name = "HintEdge", .parent = &obj, .anchor = {1, 0.5f}, .size = {size.x / 2, size.y},
                      .pivot = {1, 0.5f}},
                  "art/hint.svg", {.left = 40, .bottom = 48, .right = 45, .top = 40},
                  {kHalfWidth, 0, kHalfWidth, kArtHeight});
    // Beside the bulb and above the tail.
    UiTextKey(s, {.name = "HintText", .parent = &obj, .anchor = {0, 1}, .position = {84, -14},
                  .size = {size.x - 98, size.y - 42}, .pivot = {0, 1}},
              key, 36, kInk);
    return obj;
  };
  // Earliest step first in each place: when two show at once there, the later step's is seen.
  gm.step1Cut = hint(flight, kFlightHints, "Step1Cut", CutHintText::kSwipeKey);
  if (GameObject* text = gm.step1Cut->FindChild("HintText"))
    text->AddComponent<CutHintText>().translator = text->GetComponent<I18nLegacyTextTranslator>();
  gm.step2FruitMeter = hint(flight, kFlightHints, "Step2FruitMeter", "tutorial_fruit_meter");
  gm.step3SatisfactionMeter = hint(hazard, kHazardHints, "Step3SatisfactionMeter", "tutorial_satisfaction");
  gm.step3Mix = hint(flight, kFlightHints, "Step3Mix", "tutorial_mix");
  gm.step4BuyFruits = hint(shop, kShopHints, "Step4BuyFruits", "tutorial_buy_fruits");
  gm.step5CorrectFruit = hint(flight, kFlightHints, "Step5CorrectFruit", "tutorial_correct_fruit");
}

// The menu, a screen of its own over everything else: the shop's awning, the title among fruit, the day about
// to be played on a card, the start button (and the settings button, added with the settings popup), and a
// counter with fruit along the bottom. Opaque, so nothing of the play screen shows through it.
void BuildMenuPanel(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& back = UiPanel(s, {.name = "Menu", .parent = &canvas, .stretch = true}, {1.0f, 0.93f, 0.79f, 1});
  GameObject& menu = back.gameObject();
  // The caption is rewritten for the next day the moment the day starts: it goes blank rather than fade out
  // showing the wrong day.
  gm.hideOnStartLevel.push_back(AnimatePanel(menu, {0, 0}, true, {"DayCard/StartScreenText"}));

  constexpr Color kAwningOrange{0.96f, 0.47f, 0.20f, 1};
  constexpr int kStripes = 8;
  for (int i = 0; i < kStripes; ++i) {
    const float width = 1080.0f / kStripes;
    UiPanel(s, {.name = "Awning", .parent = &menu, .anchor = {0, 1},
                .position = {width * (static_cast<float>(i) + 0.5f), 0}, .size = {width, 190}, .pivot = {0.5f, 1}},
            i % 2 == 0 ? kAwningOrange : kCream)
        .raycastTarget = false;
  }
  UiPanel(s, {.name = "AwningEdge", .parent = &menu, .anchor = {0.5f, 1}, .position = {0, -190}, .size = {1080, 18},
              .pivot = {0.5f, 1}}, {0.80f, 0.33f, 0.13f, 1})
      .raycastTarget = false;

  // Fruit around the title.
  struct Deco {
    const char* art;
    Vector2 anchor;
    float size;
  };
  constexpr Deco kAroundTitle[] = {{"art/fruit_orange.svg", {0.14f, 0.80f}, 170},
                                   {"art/fruit_strawberry.svg", {0.86f, 0.81f}, 150},
                                   {"art/fruit_kiwi.svg", {0.10f, 0.66f}, 130},
                                   {"art/fruit_lemon.svg", {0.90f, 0.66f}, 140}};
  for (const Deco& d : kAroundTitle)
    UiImage(s, {.name = "MenuFruit", .parent = &menu, .anchor = d.anchor, .size = {d.size, d.size}}, d.art)
        .preserveAspect = true;
  TextLabel& title = UiTextKey(s, {.name = "Title", .parent = &menu, .anchor = {0.5f, 0.735f}, .size = {760, 220}},
                               "menu_title", 136, {0.85f, 0.33f, 0.15f, 1});
  title.bold = true;
  FitText(title, 80);

  // The day about to be played.
  Image& card = UiPanel(s, {.name = "DayCard", .parent = &menu, .anchor = {0.5f, 0.555f}, .size = {660, 190}},
                        {1, 1, 1, 1});
  card.raycastTarget = false;
  UiPanel(s, {.name = "DayCardEdge", .parent = &card.gameObject(), .anchor = {0.5f, 0}, .size = {660, 14},
              .pivot = {0.5f, 0}}, kAwningOrange)
      .raycastTarget = false;
  gm.startScreenText = UiLabel(s, {.name = "StartScreenText", .parent = &card.gameObject(), .position = {0, 6},
                                   .size = {620, 150}}, "", 76, kInk);
  gm.startScreenText->bold = true;

  TintedButton& start = UiButtonKey(s, {.name = "StartButton", .parent = &menu, .anchor = {0.5f, 0.425f},
                                        .size = {580, 180}}, "art/button_green.svg", "menu_play");
  CallStartGame& call = start.gameObject().AddComponent<CallStartGame>();
  Ref<CallStartGame> callRef = call;
  start.onClick().AddListener([callRef] {
    if (callRef) callRef->StartGame();
  });

  // The counter along the bottom, with fruit waiting on it.
  UiPanel(s, {.name = "MenuCounterTop", .parent = &menu, .anchor = {0.5f, 0}, .position = {0, 300},
              .size = {1080, 40}, .pivot = {0.5f, 0}}, {0.62f, 0.44f, 0.34f, 1})
      .raycastTarget = false;
  UiPanel(s, {.name = "MenuCounter", .parent = &menu, .anchor = {0.5f, 0}, .size = {1080, 300}, .pivot = {0.5f, 0}},
          {0.47f, 0.32f, 0.25f, 1})
      .raycastTarget = false;
  constexpr Deco kOnCounter[] = {{"art/fruit_watermelon.svg", {0.16f, 0}, 200}, {"art/fruit_banana.svg", {0.38f, 0}, 170},
                                 {"art/fruit_apple_red.svg", {0.58f, 0}, 140}, {"art/fruit_pear.svg", {0.74f, 0}, 150},
                                 {"art/fruit_grapes.svg", {0.89f, 0}, 160}};
  for (const Deco& d : kOnCounter)
    UiImage(s, {.name = "MenuFruit", .parent = &menu, .anchor = d.anchor, .position = {0, 330}, .size = {d.size, d.size},
                .pivot = {0.5f, 0}}, d.art)
        .preserveAspect = true;

  // The purse on the counter: the money and the fruit stock, as the top bar shows them in play.
  GameObject& purse = UiObject(s, {.name = "MenuPurse", .parent = &menu, .anchor = {0.5f, 0}, .position = {0, 120},
                                   .size = {700, 130}});
  UiPanel(s, {.name = "Back", .parent = &purse, .stretch = true}, {1, 0.97f, 0.9f, 0.92f}).raycastTarget = false;
  auto amount = [&](const char* name, float x, std::string_view icon, const Ref<TextLabel>& source) {
    UiImage(s, {.name = std::string(name) + "Icon", .parent = &purse, .anchor = {x, 0.5f}, .position = {-90, 0},
                .size = {90, 90}}, icon)
        .preserveAspect = true;
    TextLabel& label = UiLabel(s, {.name = name, .parent = &purse, .anchor = {x, 0.5f}, .position = {50, 0},
                                   .size = {180, 100}}, source ? source->text : "", 56, kInk);
    label.alignH = TextAlignH::Left;
    label.bold = true;
    label.gameObject().AddComponent<TextMirror>().source = source;
  };
  amount("MenuMoney", 0.25f, "art/coin.svg", gm.moneyText);
  amount("MenuFruitStock", 0.72f, "art/fruit_apple_red.svg", gm.fruitAmmountText);
}

}  // namespace

void BuildScreenFade(Scene& s, GameObject& canvas) {
  Image& cover = UiPanel(s, {.name = "ScreenFade", .parent = &canvas, .stretch = true}, {1, 1, 1, 0});
  ScreenFade& fade = cover.gameObject().AddComponent<ScreenFade>();
  fade.cover = cover;
  cover.raycastTarget = false;
  cover.SetEnabled(false);
  // The first showing of the game has no screen before it; a reload is the way back from a day to the menu.
  if (s.reloads() > 0) fade.FadeFromColour();
  Ref<ScreenFade> fadeRef = fade;
  // Both ways into a day: the start button and the start popup's play button.
  for (const char* name : {"StartButton", "StartDayPlayButton"})
    if (GameObject* start = s.Find(name, true))
      if (TintedButton* button = start->GetComponent<TintedButton>())
        button->onClick().AddListener([fadeRef] {
          if (fadeRef) fadeRef->FadeFromColour();
        });
}

// In this order: the menu covers the hints, which cover the sign.
void BuildMenu(Scene& s, GameObject& canvas, GameManager& gm) {
  BuildClosedSign(s, canvas, gm);
  BuildHints(s, canvas, gm);
  BuildMenuPanel(s, canvas, gm);
}

}  // namespace jb::parts
