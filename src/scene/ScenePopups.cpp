// The popups: what their windows share, the end of a day with its tip panel, and the order they are built
// in (ScenePopupParts.h). The shops are in ScenePopupShop.cpp, the gift, the video offers and the settings
// in ScenePopupOffers.cpp.

#include "scene/ScenePopupParts.h"
#include "scene/SceneTexts.h"

#include "customers/CoinsCount.h"
#include "customers/StarsFillUI.h"
#include "platform/animation/AnimationClip.h"
#include "platform/ui/CanvasGroup.h"
#include "popups/EndLevelPopup.h"
#include "session/GameManager.h"

namespace jb::parts {
namespace {

// The tip panel of the end of a day: "NextTip" brings a customer's tip in, each "AddCoin" flies a coin up
// to the money, "HideTip" takes the tip away. Their ends call the popup's payout steps; real time.
std::shared_ptr<AnimatorController> TipPanelController() {
  static std::shared_ptr<AnimatorController> controller = [] {
    auto empty = std::make_shared<AnimationClip>("Empty", 0.1f);
    empty->Track("", Property::Alpha).Key(0, 0.0f);
    empty->Track("Coin", Property::Alpha).Key(0, 0.0f);
    auto next = std::make_shared<AnimationClip>("NextTip", 0.35f);
    next->Track("", Property::Alpha).Key(0, 0.0f).Key(0.25f, 1.0f);
    next->Track("", Property::LocalScale).Key(0, {0.7f, 0.7f, 1}).Key(0.3f, {1, 1, 1}, Ease::Out);
    next->Track("Coin", Property::Alpha).Key(0, 0.0f);
    next->Event(0.35f, "NextTipAnimationFinished");
    auto shown = std::make_shared<AnimationClip>("Shown", 0.1f);
    shown->Track("", Property::Alpha).Key(0, 1.0f);
    shown->Track("", Property::LocalScale).Key(0, {1, 1, 1});
    shown->Track("Coin", Property::Alpha).Key(0, 0.0f);
    auto coin = std::make_shared<AnimationClip>("AddCoin", 0.3f);
    coin->Track("", Property::Alpha).Key(0, 1.0f);
    coin->Track("Coin", Property::Alpha).Key(0, 1.0f).Key(0.2f, 1.0f).Key(0.3f, 0.0f);
    coin->Track("Coin", Property::AnchoredPosition).Key(0, Vector2{-60, 0}).Key(0.3f, Vector2{-60, 140}, Ease::In);
    coin->Track("Coin", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.3f, {0.6f, 0.6f, 1});
    coin->Event(0.3f, "AddCoinAnimationEnded");
    auto hide = std::make_shared<AnimationClip>("HideTip", 0.25f);
    hide->Track("", Property::Alpha).Key(0, 1.0f).Key(0.25f, 0.0f);
    hide->Track("Coin", Property::Alpha).Key(0, 0.0f);
    hide->Event(0.25f, "NextTip");
    auto c = std::make_shared<AnimatorController>();
    c->State("Empty", empty);
    c->State("NextTip", next);
    c->State("Shown", shown);
    c->State("AddCoin", coin);
    c->State("HideTip", hide);
    c->AnyStateTransition("NextTip").OnTrigger("NextTip").AllowTransitionToSelf();
    c->AnyStateTransition("AddCoin").OnTrigger("AddCoin").AllowTransitionToSelf();
    c->AnyStateTransition("HideTip").OnTrigger("HideTip").AllowTransitionToSelf();
    c->Transition("NextTip", "Shown").AtExitTime(1.0f);
    c->Transition("AddCoin", "Shown").AtExitTime(1.0f);
    c->Transition("HideTip", "Empty").AtExitTime(1.0f);
    return c;
  }();
  return controller;
}

void BuildEndLevel(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  EndLevelPopup& end = MakePopup<EndLevelPopup>(s, canvas, "EndLevelPopup");
  Image& endWindow = PopupWindow(s, end, {900, 1160}, "");
  GameObject& w = endWindow.gameObject();
  end.titleText = w.FindChild("Title")->GetComponent<TextLabel>();
  gm.dayPopupText =
      UiLabel(s, {.name = "DayText", .parent = &w, .anchor = {0.5f, 0.82f}, .size = {700, 80}}, "", 48, kInk);
  end.stars = StarRow(s, {.name = "Stars", .parent = &w, .anchor = {0.5f, 0.71f}, .size = {420, 120}}, 110, 140);
  gm.starsPopup = end.stars;
  UiTextKey(s, {.name = "EarningsCaption", .parent = &w, .anchor = {0.3f, 0.585f}, .size = {360, 70}},
            "end_level_popup_earnings", 40, kInk);
  gm.levelEarningsPopupText = UiLabel(s, {.name = "Earnings", .parent = &w, .anchor = {0.3f, 0.53f},
                                          .size = {360, 80}}, "", 56, kMoneyGreen);
  UiTextKey(s, {.name = "ReputationCaption", .parent = &w, .anchor = {0.72f, 0.585f}, .size = {300, 70}},
            "end_level_popup_reputation", 40, kInk);
  gm.levelReputationPopupText = UiLabel(s, {.name = "Reputation", .parent = &w, .anchor = {0.72f, 0.53f},
                                            .size = {300, 80}}, "", 56, {0.85f, 0.6f, 0.1f, 1});
  // The next-day button starts the next day at once, and the day's texts are rewritten for it: they go blank
  // as the popup starts to fade out, instead of showing the next day's numbers.
  end.GetComponent<Animator>()->controller =
      PopupController({"Window/DayText", "Window/Earnings", "Window/Reputation",
                       "Window/NextDayButton/Caption"});

  // The tip panel: the customer, the tip still to pay, and the coin that flies to the money.
  GameObject& tips = UiObject(s, {.name = "TipPanel", .parent = &w, .anchor = {0.5f, 0.37f}, .size = {640, 150}});
  tips.AddComponent<CanvasGroup>().blocksRaycasts = false;
  UiPanel(s, {.name = "TipBack", .parent = &tips, .stretch = true}, {0.99f, 0.91f, 0.75f, 1}).raycastTarget = false;
  end.avatar = UiImage(s, {.name = "TipAvatar", .parent = &tips, .anchor = {0, 0.5f}, .position = {20, 0},
                           .size = {120, 120}, .pivot = {0, 0.5f}}, "");
  end.avatar->preserveAspect = true;
  UiTextKey(s, {.name = "TipCaption", .parent = &tips, .anchor = {0.5f, 0.72f}, .position = {40, 0}, .size = {300, 50}},
            "end_level_popup_tips", 36, kInk);
  end.tipText = UiLabel(s, {.name = "TipText", .parent = &tips, .anchor = {0.5f, 0.34f}, .position = {40, 0},
                            .size = {300, 70}}, "", 56, kMoneyGreen);
  UiImage(s, {.name = "Coin", .parent = &tips, .anchor = {1, 0.5f}, .position = {-60, 0}, .size = {80, 80}},
          "art/gift_coin.svg");
  Animator& tipAnimator = tips.AddComponent<Animator>();
  tipAnimator.controller = TipPanelController();
  tipAnimator.updateMode = AnimatorUpdateMode::UnscaledTime;
  tipAnimator.BindEvent("NextTipAnimationFinished", end, &EndLevelPopup::NextTipAnimationFinished);
  tipAnimator.BindEvent("AddCoinAnimationEnded", end, &EndLevelPopup::AddCoinAnimationEnded);
  tipAnimator.BindEvent("NextTip", end, &EndLevelPopup::NextTip);
  end.animator = tipAnimator;
  if (gm.coins) end.coinsAnimator = gm.coins->GetComponent<Animator>();

  end.oneStar = assets.sounds.Get("oneStar");
  end.twoStar = assets.sounds.Get("twoStar");
  end.threeStar = assets.sounds.Get("threeStar");

  TextLabel* nextCaption = nullptr;
  TintedButton& next = UiButton(s, {.name = "NextDayButton", .parent = &w, .anchor = {0.5f, 0.2f}, .size = {560, 150}},
                                "art/button_green.svg", "", &nextCaption);
  gm.nextDayText = *nextCaption;
  next.onClick().AddListener([] { GameManager::Instance().NewDay(); });
  end.nextDayButton = next;
  TintedButton& menu = UiButtonKey(s, {.name = "MenuButton", .parent = &w, .anchor = {0.5f, 0.08f},
                                       .size = {360, 100}},
                                   "art/button_red.svg", "end_level_popup_menu");
  menu.onClick().AddListener([] { GameManager::Instance().ReturnToMenu(); });
  end.cancelButton = menu;
  gm.endLevelPopup = end;
}

}  // namespace

Image& PopupWindow(Scene& s, Popup& popup, Vector2 size, std::string_view titleKey) {
  GameObject& obj = popup.gameObject();
  // The panel's rim and the header band keep their size at every window size: the band (110 art pixels under
  // the rim) and its rule lie inside the top border, which the title is centred on.
  Image& window = UiSlicedImage(s, {.name = "Window", .parent = &obj, .size = size}, "art/panel.svg",
                                {.left = 64, .bottom = 64, .right = 64, .top = 160});
  window.raycastTarget = true;  // the window takes the taps that miss its buttons
  TextLabel& title = UiLabel(s, {.name = "Title", .parent = &window.gameObject(), .anchor = {0.5f, 1},
                                 .position = {0, -80}, .size = {size.x - 60, 110}}, "", 64, kTitle);
  title.bold = true;
  FitText(title, 44);
  TextKey(title, titleKey);
  return window;
}

TintedButton& CloseButton(Scene& s, GameObject& window, Popup& popup, const char* name, Vector2 anchor,
                          Vector2 position, std::string_view captionKey) {
  TintedButton& close = UiButtonKey(s, {.name = name, .parent = &window, .anchor = anchor, .position = position,
                                        .size = {360, 120}},
                                    "art/button_red.svg", captionKey);
  Ref<Popup> target = popup;
  // Close(false): a popup that kept a pause for a confirmation must still resume the game when it goes.
  close.onClick().AddListener([target] {
    if (target) target->Close(false);
  });
  return close;
}

void BuildPopups(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  PlayExtras(s, canvas, gm);
  BuildShops(s, assets, canvas, gm);
  BuildGift(s, assets, canvas, gm);
  BuildVideoOffers(s, canvas, gm);
  BuildPause(s, canvas, gm);
  BuildSettings(s, canvas, gm);
  BuildDays(s, canvas);
  BuildEndLevel(s, assets, canvas, gm);
}

}  // namespace jb::parts
