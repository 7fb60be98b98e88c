// The daily gift, the video reward offers (the out-of-money prompt's fixed one and the play screen's growing
// one), the settings popup with its buttons, and the play screen's extras that hold them.

#include "scene/ScenePopupParts.h"
#include "scene/SceneTexts.h"

#include "audio/AudioManager.h"
#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "platform/animation/AnimationClip.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "popups/GiftPopup.h"
#include "popups/SettingsPopup.h"
#include "popups/VideoReward.h"
#include "session/GameManager.h"
#include "scene/SessionPart.h"

namespace jb::parts {
namespace {

// ---- the gift ----------------------------------------------------------------------------------------

// The gift's own animation: the popup's show and hide, the amounts popping out of the opened box, and one
// short bump of the money or fruit row per unit handed over, whose end hands the unit over. Real time.
std::shared_ptr<AnimatorController> GiftController() {
  // Built on the first call and reused afterwards. The clips name child paths rather than objects,
  // so the one controller fits an object whose children are named as BuildGift names them;
  // renaming "Window", "Amounts" or a row there means changing the paths here.
  static std::shared_ptr<AnimatorController> controller = [] {
    auto show = std::make_shared<AnimationClip>("Show", 0.25f);
    show->Track("", Property::LocalScale).Key(0, {0.8f, 0.8f, 1}).Key(0.25f, {1, 1, 1}, Ease::Out);
    show->Track("", Property::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f);
    // Raised at time 0, so the handler bound in BuildGift puts the closed box back while the popup
    // is still fully transparent and the player doesn't see the leftovers of the previous showing.
    show->Event(0, "GiftShown");
    // Holds the end values of "Show" while the popup waits for the box to be pressed. No timed
    // transition leads out of it, so the wait has no limit.
    auto idle = std::make_shared<AnimationClip>("Idle", 0.1f);
    idle->Track("", Property::LocalScale).Key(0, {1, 1, 1});
    idle->Track("", Property::Alpha).Key(0, 1.0f);
    // The amounts grow from 0.3 to 1.1 in 0.25 s and settle at 1 by 0.35 s. Only "Window/Amounts"
    // is scaled, so the window itself stays still.
    auto open = std::make_shared<AnimationClip>("OpenGift", 0.35f);
    open->Track("Window/Amounts", Property::LocalScale).Key(0, {0.3f, 0.3f, 1}).Key(0.25f, {1.1f, 1.1f, 1}, Ease::Out)
        .Key(0.35f, {1, 1, 1});
    // The resting state after the opening and after each bump. It keeps the amounts at full size
    // and leaves the two rows alone, as the bump clips already end with their row at scale 1.
    auto opened = std::make_shared<AnimationClip>("Opened", 0.1f);
    opened->Track("", Property::Alpha).Key(0, 1.0f);
    opened->Track("Window/Amounts", Property::LocalScale).Key(0, {1, 1, 1});
    // One clip per kind of unit: `row` picks the child to scale and `end` the event to raise. With
    // length 0.12 the row peaks at 1.18 after 0.06 s and is back to 1 at 0.12 s.
    auto bump = [](const char* name, const char* row, float length, const char* end) {
      auto clip = std::make_shared<AnimationClip>(name, length);
      clip->Track(std::string("Window/Amounts/") + row, Property::LocalScale)
          .Key(0, {1, 1, 1})
          .Key(length * 0.5f, {1.18f, 1.18f, 1})
          .Key(length, {1, 1, 1});
      // Placed on the clip's last moment, so a unit is handed over once its bump has been seen in
      // full. The name has to match a BindEvent in BuildGift.
      clip->Event(length, end);
      return clip;
    };
    auto hide = std::make_shared<AnimationClip>("Hide", 0.2f);
    hide->Track("", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.2f, {0.8f, 0.8f, 1}, Ease::In);
    hide->Track("", Property::Alpha).Key(0, 1.0f).Key(0.2f, 0.0f);
    hide->Event(0.2f, "CloseAnimationEnd");
    auto c = std::make_shared<AnimatorController>();
    c->State("Show", show);
    c->State("Idle", idle);
    c->State("OpenGift", open);
    c->State("Opened", opened);
    // Money comes a coin at a time (up to 15), fruit faster (up to 30).
    c->State("GiveOneMoney", bump("GiveOneMoney", "MoneyRow", 0.12f, "OneMoneyFinished"));
    // Played back to back, 15 coins at 0.12 s take 1.8 s and 30 fruits at 0.07 s take 2.1 s, so
    // the larger count doesn't make the hand-over drag.
    c->State("GiveOneFruit", bump("GiveOneFruit", "FruitRow", 0.07f, "OneFruitFinished"));
    c->State("Hide", hide);
    // Exit times are a share of the clip, not seconds: 1.0 lets "Show" run its whole 0.25 s before
    // "Idle" takes over.
    c->Transition("Show", "Idle").AtExitTime(1.0f);
    c->Transition("OpenGift", "Opened").AtExitTime(1.0f);
    c->Transition("GiveOneMoney", "Opened").AtExitTime(1.0f);
    c->Transition("GiveOneFruit", "Opened").AtExitTime(1.0f);
    // From any state, so the popup can be closed during the opening or a bump as well as at rest.
    // "Hide" has no timed way out, which keeps the popup transparent after its last frame.
    c->AnyStateTransition("Hide").OnTrigger("Hide");
    c->AnyStateTransition("OpenGift").OnTrigger("OpenGift");
    // A bump's end event comes while its own state is still current. Allowing the transition to
    // self lets a trigger set at that moment restart the bump for the next unit; the same holds
    // for fruit below.
    c->AnyStateTransition("GiveOneMoney").OnTrigger("GiveOneMoney").AllowTransitionToSelf();
    c->AnyStateTransition("GiveOneFruit").OnTrigger("GiveOneFruit").AllowTransitionToSelf();
    return c;
  }();
  return controller;
}

// Builds an icon with a number beside it and stores the label in the caller's `label`, which is
// how the popup gets hold of its two texts. `name` is part of the path the bump clips look up, and
// `y` is the row's height within the parent, from 0 to 1.
GameObject& AmountRow(Scene& s, GameObject& parent, const char* name, float y, std::string_view icon,
                      Ref<TextLabel>& label, const char* labelName, Color color) {
  GameObject& row = UiObject(s, {.name = name, .parent = &parent, .anchor = {0.5f, y}, .size = {520, 130}});
  UiImage(s, {.name = "Icon", .parent = &row, .anchor = {0, 0.5f}, .position = {40, 0}, .size = {110, 110},
              .pivot = {0, 0.5f}}, icon);
  // The icon covers 40 to 150 from the row's left edge, so a label starting at 180 leaves a gap of
  // 30. It starts empty, as the amount isn't known while the scene is built.
  label = UiLabel(s, {.name = labelName, .parent = &row, .anchor = {0, 0.5f}, .position = {180, 0}, .size = {320, 120},
                      .pivot = {0, 0.5f}}, "", 80, color);
  label->alignH = TextAlignH::Left;
  label->bold = true;
  return row;
}

}  // namespace

void BuildGift(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  GameObject& obj = UiObject(s, {.name = "PrizePopup", .parent = &canvas, .active = false, .stretch = true});
  obj.AddComponent<CanvasGroup>();
  GiftPopup& gift = obj.AddComponent<GiftPopup>();
  Animator& animator = obj.AddComponent<Animator>();
  animator.controller = GiftController();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.BindEvent("CloseAnimationEnd", static_cast<Popup&>(gift), &Popup::CloseAnimationEnd);
  animator.BindEvent("OneMoneyFinished", gift, &GiftPopup::OneMoneyFinished);
  animator.BindEvent("OneFruitFinished", gift, &GiftPopup::OneFruitFinished);
  gift.animator = animator;
  const GiftBounds& bounds = assets.content->gift;
  gift.minMoney = bounds.minMoney;
  gift.maxMoney = bounds.maxMoney;
  gift.minFruits = bounds.minFruits;
  gift.maxFruits = bounds.maxFruits;
  if (gm.coins) gift.coinsAnimator = gm.coins->GetComponent<Animator>();
  if (gm.fruits) gift.fruitsAnimator = gm.fruits->GetComponent<Animator>();

  Image& window = PopupWindow(s, gift, {860, 960}, "gift_title");
  GameObject& w = window.gameObject();
  TintedButton& box = UiButton(s, {.name = "OpenGiftButton", .parent = &w, .anchor = {0.5f, 0.5f}, .position = {0, 30},
                                   .size = {380, 380}}, "art/gift_box.svg", "");
  // The word under the box opens it too: a button of its own, so it reads as one.
  TintedButton& word = UiButtonKey(s, {.name = "OpenGiftWordButton", .parent = &w, .anchor = {0.5f, 0.17f},
                                       .size = {420, 140}}, "art/button_green.svg", "gift_open");
  GameObject& amounts = UiObject(s, {.name = "Amounts", .parent = &w, .anchor = {0.5f, 0.55f}, .size = {560, 320}});
  GameObject& moneyRow =
      AmountRow(s, amounts, "MoneyRow", 0.75f, "art/gift_coin.svg", gift.money, "GiftMoneyText", kMoneyGreen);
  GameObject& fruitRow =
      AmountRow(s, amounts, "FruitRow", 0.25f, "art/fruit_apple_red.svg", gift.fruits, "GiftFruitText", kTitle);
  TintedButton& collect = UiButtonKey(s, {.name = "CollectButton", .parent = &w, .anchor = {0.5f, 0.15f},
                                          .size = {460, 150}}, "art/button_green.svg", "gift_collect");

  // Each showing starts with the closed box; opening it shows the amounts and the collect button, which
  // goes away once pressed so the hand-over is started once.
  Ref<GameObject> boxRef = box.gameObject(), hintRef = word.gameObject(), amountsRef = amounts,
                  collectRef = collect.gameObject(), moneyRowRef = moneyRow, fruitRowRef = fruitRow;
  Ref<GiftPopup> giftRef = gift;
  animator.BindEvent("GiftShown", [boxRef, hintRef, amountsRef, collectRef] {
    if (boxRef) boxRef->SetActive(true);
    if (hintRef) hintRef->SetActive(true);
    if (amountsRef) amountsRef->SetActive(false);
    if (collectRef) collectRef->SetActive(false);
  });
  auto openGift = [giftRef, boxRef, hintRef, amountsRef, collectRef, moneyRowRef, fruitRowRef] {
    if (!giftRef || !boxRef || !boxRef->activeSelf()) return;
    boxRef->SetActive(false);
    if (hintRef) hintRef->SetActive(false);
    if (amountsRef) amountsRef->SetActive(true);
    if (collectRef) collectRef->SetActive(true);
    giftRef->OpenGift();
    // Before day 2 a gift holds no fruit: its row (which reads "+ 0") is not shown, and the money sits alone
    // in the middle.
    const bool withFruit = GameManager::Instance().Day() >= 2;
    if (fruitRowRef) fruitRowRef->SetActive(withFruit);
    if (moneyRowRef)
      if (RectTransform* rect = moneyRowRef->GetComponent<RectTransform>())
        rect->anchorMin = rect->anchorMax = {0.5f, withFruit ? 0.75f : 0.5f};
  };
  box.onClick().AddListener(openGift);
  word.onClick().AddListener(openGift);
  collect.onClick().AddListener([giftRef, collectRef] {
    if (!giftRef || !collectRef) return;
    collectRef->SetActive(false);
    giftRef->GiveGifts();
  });
  amounts.SetActive(false);
  collect.gameObject().SetActive(false);
  gm.prizePopup = gift;
}

// ---- the video offers --------------------------------------------------------------------------------

namespace {

// A picture's position in the list is the number in its file name, 0 to 3, so the order of loading
// matters.
std::vector<Sprite> StagePictures() {
  std::vector<Sprite> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(Sprite::Load("art/video_coins_" + std::to_string(i) + ".svg"));
  return pictures;
}

// The watch button: the video icon and a caption.
TintedButton& WatchButton(Scene& s, GameObject& parent, const char* name, const UiDef& def, std::string_view captionKey,
                          float fontSize) {
  // Works on a copy with its own name and parent, so callers use `def` for placement and size
  // alone; a name or parent set in it is overwritten.
  UiDef d = def;
  d.name = name;
  d.parent = &parent;
  TextLabel* label = nullptr;
  TintedButton& button = UiButtonKey(s, d, "art/button_green.svg", captionKey, &label);
  label->fontSize = fontSize;
  // Moves the caption right to make room for the icon, in proportion to the height. At 150 high
  // the icon covers 30 to 123 from the left and the caption shifts by 52.5; at 80 high it is 16 to
  // about 66, and 28.
  label->rectTransform().anchoredPosition = {d.size.y * 0.35f, 0};
  UiImage(s, {.name = "Icon", .parent = &button.gameObject(), .anchor = {0, 0.5f}, .position = {d.size.y * 0.2f, 2},
              .size = {d.size.y * 0.62f, d.size.y * 0.62f}, .pivot = {0, 0.5f}}, "art/icon_video.svg");
  return button;
}

}  // namespace

void BuildVideoOffers(Scene& s, GameObject& canvas, GameManager& gm) {
  // The out-of-money prompt: a video for a fixed 10, which closes the prompt when it ends.
  Popup& prompt = MakePopup<Popup>(s, canvas, "NoMoreMoneyPopup");
  Image& window = PopupWindow(s, prompt, {860, 900}, "no_money_title");
  GameObject& w = window.gameObject();
  FitText(UiTextKey(s, {.name = "Text", .parent = &w, .anchor = {0.5f, 0.7f}, .size = {760, 180}}, "no_money_text",
                    42, kInk));
  GameObject& offerObj = UiObject(s, {.name = "NoMoneyVideoOffer", .parent = &w, .anchor = {0.5f, 0.32f},
                                      .size = {700, 400}});
  VideoReward& fixed = offerObj.AddComponent<VideoReward>();
  fixed.fixedAmmountOfMoney = 10;
  fixed.popup = prompt;
  fixed.advertising = SessionPart<Advertising>(gm.advertising);
  fixed.coins = UiImage(s, {.name = "Coins", .parent = &offerObj, .anchor = {0.3f, 0.7f}, .size = {260, 210}},
                        "art/video_coins_3.svg");
  fixed.coins->preserveAspect = true;
  UiLabel(s, {.name = "Amount", .parent = &offerObj, .anchor = {0.7f, 0.7f}, .size = {300, 120}},
          "+$ " + GameManager::FormatMoney(10), 72, kMoneyGreen)
      .bold = true;
  fixed.button = WatchButton(s, offerObj, "WatchVideoButton", {.anchor = {0.5f, 0.12f}, .size = {560, 150}},
                             "video_reward_watch", 52);
  Ref<VideoReward> fixedRef = fixed;
  fixed.button->onClick().AddListener([fixedRef] {
    if (fixedRef) fixedRef->ShowAd();
  });
  gm.noMoreMoneyPopup = prompt;
}

// ---- the settings ------------------------------------------------------------------------------------

namespace {

constexpr Color kSwitchOff{0.84f, 0.80f, 0.78f, 1};
constexpr Color kSwitchOn{0.40f, 0.73f, 0.42f, 1};

// A slider used as a two-position switch: whole numbers from 0 to 1, so a tap or a drag lands on an end;
// its track turns green at 1.
Slider& SwitchSlider(Scene& s, GameObject& parent, const char* name, Vector2 anchor) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &parent, .anchor = anchor, .size = {200, 84}});
  Image& track = obj.AddComponent<Image>();
  track.sprite = Sprite::Load("art/slider_track.svg");
  // The colour until onValueChanged is first raised; from then on the listener below decides it.
  track.color = kSwitchOff;
  GameObject& area = UiObject(s, {.name = "HandleArea", .parent = &obj, .stretch = true});
  RectTransform& areaRect = *area.GetComponent<RectTransform>();
  // The track is 200 wide, so the area becomes 116, from 42 to 158. With its centre at either end,
  // the 84-wide knob covers 0 to 84 or 116 to 200 and never sticks out of the track.
  areaRect.sizeDelta = {-84, 0};  // the knob's centre travels between the track's rounded ends
  Image& knob = UiImage(s, {.name = "Handle", .parent = &area, .size = {84, 84}}, "art/slider_knob.svg");
  Slider& slider = obj.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 1;
  slider.wholeNumbers = true;
  slider.handleRect = knob.rectTransform();
  Ref<Image> trackRef = track;
  slider.onValueChanged.AddListener([trackRef](float v) {
    if (trackRef) trackRef->color = v >= 1 ? kSwitchOn : kSwitchOff;
  });
  return slider;
}

// The box is the object's own image and stays in view; the checkmark is a child over it, handed to
// the toggle as the graphic that stands for its state.
Toggle& CheckToggle(Scene& s, GameObject& parent, const char* name, Vector2 anchor) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &parent, .anchor = anchor, .size = {100, 100}});
  Image& box = obj.AddComponent<Image>();
  box.sprite = Sprite::Load("art/toggle_box.svg");
  Image& check = UiImage(s, {.name = "Checkmark", .parent = &obj, .stretch = true}, "art/toggle_check.svg");
  Toggle& toggle = obj.AddComponent<Toggle>();
  toggle.graphic = check;
  return toggle;
}

// In the 860-wide window the label spans about 100 to 520, and a switch centred at 0.74 starts at
// about 536, so the text has 420 pixels before it would reach the control. Pass the control the
// same `y`.
void SettingRow(Scene& s, GameObject& w, const char* key, float y) {
  TextLabel& label = UiTextKey(s, {.name = std::string(key) + "_label", .parent = &w, .anchor = {0.36f, y},
                                   .size = {420, 90}}, key, 52, kInk);
  label.alignH = TextAlignH::Left;
}

// Shared by the menu's button and the gear. A press while the popup's object is active is ignored,
// so Open isn't called twice for one showing; the object is activated before Open is called.
void OpenSettings(const Ref<SettingsPopup>& settings) {
  if (!settings || settings->gameObject().activeSelf()) return;
  settings->gameObject().SetActive(true);
  settings->Open();
}

}  // namespace

void BuildSettings(Scene& s, GameObject& canvas, GameManager& /*gm*/) {
  SettingsPopup& settings = MakePopup<SettingsPopup>(s, canvas, "SettingsPopup");
  Image& window = PopupWindow(s, settings, {860, 1000}, "settings_title");
  GameObject& w = window.gameObject();
  SettingRow(s, w, "settings_music", 0.74f);
  settings.musicOn = SwitchSlider(s, w, "MusicSlider", {0.74f, 0.74f});
  SettingRow(s, w, "settings_sound", 0.60f);
  settings.soundOn = SwitchSlider(s, w, "SoundSlider", {0.74f, 0.60f});
  SettingRow(s, w, "settings_vibration", 0.46f);
  settings.vibration = CheckToggle(s, w, "VibrationToggle", {0.74f, 0.46f});
  SettingRow(s, w, "settings_notifications", 0.32f);
  settings.notifications = CheckToggle(s, w, "NotificationsToggle", {0.74f, 0.32f});
  CloseButton(s, w, settings, "SettingsCloseButton", {0.5f, 0.12f});

  Ref<SettingsPopup> settingsRef = settings;
  // In the menu, under the start button.
  if (GameObject* menu = s.Find("Menu")) {
    TintedButton& fromMenu = UiButtonKey(s, {.name = "MenuSettingsButton", .parent = menu, .anchor = {0.5f, 0.325f},
                                             .size = {440, 140}}, "art/button_red.svg", "menu_settings");
    fromMenu.onClick().AddListener([settingsRef] { OpenSettings(settingsRef); });
  }
  // In play, with the play screen's extras.
  if (GameObject* extras = s.Find("PlayExtras")) {
    GameObject& gear = UiObject(s, {.name = "PlaySettingsButton", .parent = extras, .anchor = {0, 0},
                                    .position = {24, 400}, .size = {120, 120}, .pivot = {0, 0}});
    gear.AddComponent<Image>().sprite = Sprite::Load("art/icon_gear.svg");
    TintedButton& fromPlay = gear.AddComponent<TintedButton>();
    fromPlay.onClick().AddListener([settingsRef] { OpenSettings(settingsRef); });
  }
  // In the pause popup, over which it opens: the pause stays open behind it and holds the game.
  if (GameObject* fromPause = s.Find("PauseSettingsButton", true))
    if (TintedButton* button = fromPause->GetComponent<TintedButton>())
      button->onClick().AddListener([settingsRef] { OpenSettings(settingsRef); });
}

// ---- the play screen's extras --------------------------------------------------------------------------

GameObject& PlayExtras(Scene& s, GameObject& canvas, GameManager& gm) {
  // Under the menu in drawing order, so the menu covers them; over the counter at the bottom left, clear of
  // the meters, the cards and the banner.
  GameObject& extras = UiObject(s, {.name = "PlayExtras", .parent = &canvas, .stretch = true});
  if (GameObject* menu = s.Find("Menu")) extras.SetSiblingIndex(menu->GetSiblingIndex());

  GameObject& offerObj = UiObject(s, {.name = "VideoOffer", .parent = &extras, .anchor = {0, 0}, .position = {24, 130},
                                      .size = {250, 250}, .pivot = {0, 0}});
  UiImage(s, {.name = "Back", .parent = &offerObj, .stretch = true}, "art/video_offer.svg").raycastTarget = false;
  VideoReward& growing = offerObj.AddComponent<VideoReward>();
  growing.advertising = SessionPart<Advertising>(gm.advertising);
  growing.coinImages = StagePictures();
  growing.coins = UiImage(s, {.name = "Coins", .parent = &offerObj, .anchor = {0.5f, 0.64f}, .size = {220, 150}},
                          "art/video_coins_0.svg");
  growing.coins->preserveAspect = true;
  growing.button = WatchButton(s, offerObj, "VideoOfferButton", {.anchor = {0.5f, 0.16f}, .size = {230, 80}}, "", 36);
  // The button's caption shows the amount on offer.
  if (GameObject* caption = growing.button->gameObject().FindChild("Caption"))
    growing.moneyText = caption->GetComponent<TextLabel>();
  Ref<VideoReward> growingRef = growing;
  growing.button->onClick().AddListener([growingRef] {
    if (growingRef) growingRef->ShowAd();
  });
  return extras;
}

}  // namespace jb::parts
