// The popups: the daily gift, the buy-fruit and out-of-money prompts, the end of a day.

#include "scene/SceneParts.h"

#include "customers/StarsFillUI.h"
#include "popups/EndLevelPopup.h"
#include "popups/Popup.h"
#include "session/GameManager.h"

namespace jb::parts {
namespace {

Image& PopupWindow(Scene& s, Popup& popup, Vector2 size, std::string_view title) {
  GameObject& obj = popup.gameObject();
  Image& window = UiPanel(s, {.name = "Window", .parent = &obj, .size = size}, kCream);
  UiLabel(s, {.name = "Title", .parent = &window.gameObject(), .anchor = {0.5f, 1}, .position = {0, -80},
              .size = {size.x - 60, 110}}, std::string(title), 64, {0.85f, 0.33f, 0.15f, 1})
      .bold = true;
  return window;
}

template <class P> P& MakePopup(Scene& s, GameObject& canvas, const char* name) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .active = false, .stretch = true});
  P& popup = obj.AddComponent<P>();
  AnimatePopup(popup);
  return popup;
}

void CloseButton(Scene& s, GameObject& window, Popup& popup, Vector2 anchor) {
  TintedButton& close = UiButton(s, {.name = "CloseButton", .parent = &window, .anchor = anchor, .size = {360, 120}},
                                 "art/button_red.svg", Text("common_close"));
  Ref<Popup> target = popup;
  close.onClick().AddListener([target] {
    if (target) target->Close();
  });
}

// A prompt: a title, a text and a close button.
Popup& PromptPopup(Scene& s, GameObject& canvas, const char* name, const char* titleKey, const char* textKey) {
  Popup& popup = MakePopup<Popup>(s, canvas, name);
  Image& window = PopupWindow(s, popup, {860, 640}, Text(titleKey));
  UiLabel(s, {.name = "Text", .parent = &window.gameObject(), .anchor = {0.5f, 0.55f}, .size = {760, 220}},
          Text(textKey), 44, kInk);
  CloseButton(s, window.gameObject(), popup, {0.5f, 0.18f});
  return popup;
}

}  // namespace

void BuildPopups(Scene& s, GameObject& canvas, GameManager& gm) {
  // The daily gift, in its first form: a popup with a close button.
  Popup& prize = MakePopup<Popup>(s, canvas, "PrizePopup");
  Image& prizeWindow = PopupWindow(s, prize, {860, 700}, Text("gift_title"));
  CloseButton(s, prizeWindow.gameObject(), prize, {0.5f, 0.18f});
  gm.prizePopup = prize;

  gm.priceInGamePopup = PromptPopup(s, canvas, "PriceInGamePopup", "buy_fruit_prompt_title", "buy_fruit_prompt_text");
  gm.noMoreMoneyPopup = PromptPopup(s, canvas, "NoMoreMoneyPopup", "no_money_title", "no_money_text");

  EndLevelPopup& end = MakePopup<EndLevelPopup>(s, canvas, "EndLevelPopup");
  Image& endWindow = PopupWindow(s, end, {900, 1100}, "");
  GameObject& w = endWindow.gameObject();
  end.titleText = w.FindChild("Title")->GetComponent<TextLabel>();
  gm.dayPopupText = UiLabel(s, {.name = "DayText", .parent = &w, .anchor = {0.5f, 0.8f}, .size = {700, 80}}, "", 48, kInk);
  gm.starsPopup = StarRow(s, {.name = "Stars", .parent = &w, .anchor = {0.5f, 0.66f}, .size = {420, 120}}, 110, 140);
  UiLabel(s, {.name = "EarningsCaption", .parent = &w, .anchor = {0.3f, 0.5f}, .size = {360, 70}},
          Text("end_level_popup_earnings"), 40, kInk);
  gm.levelEarningsPopupText = UiLabel(s, {.name = "Earnings", .parent = &w, .anchor = {0.3f, 0.43f},
                                          .size = {360, 80}}, "", 56, {0.2f, 0.55f, 0.25f, 1});
  gm.levelReputationPopupText = UiLabel(s, {.name = "Reputation", .parent = &w, .anchor = {0.72f, 0.43f},
                                            .size = {300, 80}}, "", 56, {0.85f, 0.6f, 0.1f, 1});
  TextLabel* nextCaption = nullptr;
  TintedButton& next = UiButton(s, {.name = "NextDayButton", .parent = &w, .anchor = {0.5f, 0.2f}, .size = {560, 150}},
                                "art/button_green.svg", "", &nextCaption);
  gm.nextDayText = *nextCaption;
  next.onClick().AddListener([] { GameManager::Instance().NewDay(); });
  end.nextDayButton = next.gameObject();
  TintedButton& menu = UiButton(s, {.name = "MenuButton", .parent = &w, .anchor = {0.5f, 0.07f}, .size = {360, 100}},
                                "art/button_red.svg", Text("end_level_popup_menu"));
  menu.onClick().AddListener([] { GameManager::Instance().ReturnToMenu(); });
  end.cancelButton = menu.gameObject();
  gm.endLevelPopup = end;
}

}  // namespace jb::parts
