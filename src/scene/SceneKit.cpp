#include "scene/SceneKit.h"

#include <algorithm>
#include <type_traits>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextScaler.h"
#include "customers/CustomerAnimations.h"
#include "popups/Popup.h"
#include "popups/ShopButton.h"

namespace jb {

GameObject& UiObject(Scene& scene, const UiDef& def) {
  GameObject& obj = scene.Create({.name = def.name, .parent = def.parent, .active = def.active});
  RectTransform& rect = obj.AddComponent<RectTransform>();
  // A stretched object takes its parent's rectangle, and the anchor, position, size and pivot in
  // its definition are ignored.
  if (def.stretch) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
  } else {
    // With both anchors on one point, sizeDelta is the object's own size and the position is
    // measured from that point to the pivot.
    rect.anchorMin = rect.anchorMax = def.anchor;
    rect.pivot = def.pivot;
    rect.anchoredPosition = def.position;
    rect.sizeDelta = def.size;
  }
  return obj;
}

Image& UiImage(Scene& scene, const UiDef& def, std::string_view art, Color color) {
  Image& image = UiObject(scene, def).AddComponent<Image>();
  if (!art.empty()) image.sprite = Sprite::Load(art);
  image.color = color;
  // Pictures let the pointer through, so art laid over a button does not block it.
  image.raycastTarget = false;
  return image;
}

Image& UiPanel(Scene& scene, const UiDef& def, Color color) {
  // Unlike UiImage, this leaves the raycast target at its default; a caller that wants the pointer
  // to pass through must turn it off.
  Image& image = UiObject(scene, def).AddComponent<Image>();
  image.color = color;
  return image;
}

Image& UiSlicedImage(Scene& scene, const UiDef& def, std::string_view art, Image::Border border, Rect region,
                     float borderScale) {
  Image& image = UiImage(scene, def, art);
  // The region is set after UiImage has assigned the loaded sprite, because that assignment would
  // overwrite it.
  image.sprite.region = region;
  image.type = Image::Type::Sliced;
  image.border = border;
  image.borderScale = borderScale;
  return image;
}

TextScaler& FitText(TextLabel& label, float floor) {
  TextScaler& scaler = label.gameObject().AddComponent<TextScaler>();
  scaler.minFontSize = floor;
  return scaler;
}

TextLabel& UiLabel(Scene& scene, const UiDef& def, std::string text, float fontSize, Color color) {
  TextLabel& label = UiObject(scene, def).AddComponent<TextLabel>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

namespace {

// The button's object: its art as the image the pointer hits, the component `B`, and a bold caption.
template <class B>
B& ButtonObject(Scene& scene, const UiDef& def, std::string_view art, std::string caption, TextLabel** captionOut) {
  GameObject& obj = UiObject(scene, def);
  Image& image = obj.AddComponent<Image>();
  image.sprite = Sprite::Load(art);
  B& button = obj.AddComponent<B>();
  if constexpr (std::is_same_v<B, TintedButton>) {
    // Disabled, a button fades into the panel behind it: plainly not to be pressed, its caption still read.
    button.enabledColor = Color::white();
    button.disabledColor = kDisabledButton;
  }
  TextLabel& label = UiLabel(scene, {.name = "Caption", .parent = &obj, .stretch = true}, std::move(caption),
                             def.size.y * 0.38f, Color::white());
  label.bold = true;
  // Clear of the rounded ends and the rim: a caption that reaches them reads as running off the button.
  label.rectTransform().sizeDelta = {-def.size.y * 0.5f, -def.size.y * 0.16f};
  FitText(label, std::min(kPlayTextFloor, label.fontSize));
  if (captionOut) *captionOut = &label;
  return button;
}

}  // namespace

TintedButton& UiButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                       TextLabel** captionOut) {
  return ButtonObject<TintedButton>(scene, def, art, std::move(caption), captionOut);
}

AnimatedButton& UiAnimatedButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                                 TextLabel** captionOut) {
  AnimatedButton& button = ButtonObject<AnimatedButton>(scene, def, art, std::move(caption), captionOut);
  AnimateButton(button);
  return button;
}

ShopButton& UiShopButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                         TextLabel** captionOut) {
  ShopButton& button = ButtonObject<ShopButton>(scene, def, art, std::move(caption), captionOut);
  // AnimateButton takes an AnimatedButton, so ShopButton has to stay derived from it.
  AnimateButton(button);
  return button;
}

std::shared_ptr<AnimatorController> AnimatedButtonController() {
  // Built on the first call and then shared by all animated buttons, so a change made to the
  // returned controller shows on each of them.
  static std::shared_ptr<AnimatorController> controller = [] {
    constexpr float kPressIn = 0.12f, kPressOut = 0.15f;
    constexpr Vector3 kFull{1, 1, 1}, kIn{0.9f, 0.9f, 1};
    auto normal = std::make_shared<AnimationClip>("Normal", 0.1f);
    normal->Track("", Property::LocalScale).Key(0, kFull);
    auto pressedClip = std::make_shared<AnimationClip>("Pressed", kPressIn);
    pressedClip->Track("", Property::LocalScale).Key(0, kFull).Key(kPressIn, kIn, Ease::Out);
    // Raised at the last moment of the press, 0.12 s in, when the button is fully pushed in;
    // AnimateButton binds it to the button's handler.
    pressedClip->Event(kPressIn, "PressedAnimationFinished");
    auto unpressed = std::make_shared<AnimationClip>("Unpressed", kPressOut);
    // Starts from the scale where Pressed ends, so there is no jump between the two clips.
    unpressed->Track("", Property::LocalScale).Key(0, kIn).Key(kPressOut, kFull, Ease::Out);
    auto c = std::make_shared<AnimatorController>();
    c->State("Normal", normal);
    c->State("Pressed", pressedClip);
    c->State("Unpressed", unpressed);
    // A button released with a mouse that stays on it gets no exit: it pops back out by itself.
    c->Transition("Pressed", "Unpressed").AtExitTime(1.0f);
    c->Transition("Unpressed", "Normal").AtExitTime(1.0f);
    return c;
  }();
  return controller;
}

Animator& AnimateButton(AnimatedButton& button) {
  Animator& animator = button.gameObject().AddComponent<Animator>();
  animator.controller = AnimatedButtonController();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  // The controller is shared but the binding belongs to this animator, so the event reaches only
  // this button.
  animator.BindEvent("PressedAnimationFinished", button, &AnimatedButton::OnPressedAnimationFinished);
  return animator;
}

std::shared_ptr<AnimatorController> PopupController(const std::vector<std::string>& blankOnHide) {
  auto show = std::make_shared<AnimationClip>("Show", 0.25f);
  show->Track("", Property::LocalScale).Key(0, {0.8f, 0.8f, 1}).Key(0.25f, {1, 1, 1}, Ease::Out);
  show->Track("", Property::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f);
  auto idle = std::make_shared<AnimationClip>("Idle", 0.1f);
  idle->Track("", Property::LocalScale).Key(0, {1, 1, 1});
  idle->Track("", Property::Alpha).Key(0, 1.0f);
  auto hide = std::make_shared<AnimationClip>("Hide", 0.2f);
  hide->Track("", Property::LocalScale).Key(0, {1, 1, 1}).Key(0.2f, {0.8f, 0.8f, 1}, Ease::In);
  hide->Track("", Property::Alpha).Key(0, 1.0f).Key(0.2f, 0.0f);
  // Raised when the fade is complete, so the popup's closing step runs once nothing of it is
  // visible.
  hide->Event(0.2f, "CloseAnimationEnd");
  // The listed parts vanish at the first moment of Hide, while the rest fades over 0.2 s. Show and
  // Idle set them back to 1, or they would stay blank when the popup opens again.
  for (const std::string& part : blankOnHide) {
    show->Track(part, Property::Alpha).Key(0, 1.0f);
    idle->Track(part, Property::Alpha).Key(0, 1.0f);
    hide->Track(part, Property::Alpha).Key(0, 0.0f);
  }
  auto c = std::make_shared<AnimatorController>();
  c->State("Show", show);
  c->State("Idle", idle);
  c->State("Hide", hide);
  c->Trigger("Hide");
  c->Transition("Show", "Idle").AtExitTime(1.0f);
  // Hiding works from any state, so a popup told to close during its 0.25 s opening does not have
  // to reach Idle first.
  c->AnyStateTransition("Hide").OnTrigger("Hide");
  return c;
}

std::shared_ptr<AnimatorController> PopupController() {
  // The empty list selects the overload above, so this call does not recurse. The plain controller
  // is built once for all popups without blanked parts.
  static std::shared_ptr<AnimatorController> controller = PopupController({});
  return controller;
}

Animator& AnimatePopup(Popup& popup, const std::vector<std::string>& blankOnHide) {
  GameObject& obj = popup.gameObject();
  // The root's alpha tracks need a group to fade the popup with its children; one already present
  // is reused.
  if (!obj.GetComponent<CanvasGroup>()) obj.AddComponent<CanvasGroup>();
  Animator& animator = obj.AddComponent<Animator>();
  // Part names are written into the clips, so a popup with blanked parts needs a controller of its
  // own.
  animator.controller = blankOnHide.empty() ? PopupController() : PopupController(blankOnHide);
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.BindEvent("CloseAnimationEnd", popup, &Popup::CloseAnimationEnd);
  return animator;
}

std::shared_ptr<AnimatorController> PanelController(Vector2 hiddenOffset, bool startShown,
                                                    const std::vector<std::string>& blankOnHide) {
  const Vector3 away{hiddenOffset.x, hiddenOffset.y, 0};
  // Each pose also sets the alpha of the parts blanked on hiding, so a shown panel shows them again.
  auto pose = [&](const char* name, float alpha, Vector3 at, const char* event) {
    auto clip = std::make_shared<AnimationClip>(name, 0.1f);
    clip->Track("", Property::Alpha).Key(0, alpha);
    clip->Track("", Property::LocalPosition).Key(0, at);
    for (const std::string& part : blankOnHide) clip->Track(part, Property::Alpha).Key(0, alpha);
    // The event sits at time 0, so it is raised on entering the pose and not after its 0.1 s.
    clip->Event(0, event);
    return clip;
  };
  auto show = std::make_shared<AnimationClip>("Show", 0.3f);
  show->Track("", Property::Alpha).Key(0, 0.0f).Key(0.3f, 1.0f);
  show->Track("", Property::LocalPosition).Key(0, away).Key(0.3f, {0, 0, 0}, Ease::Out);
  for (const std::string& part : blankOnHide) show->Track(part, Property::Alpha).Key(0, 1.0f);
  // The pointer is let in as soon as the fade starts. Hide raises no event, so a panel being
  // hidden goes on taking the pointer until Hidden begins 0.25 s later.
  show->Event(0, "Shown");
  auto hide = std::make_shared<AnimationClip>("Hide", 0.25f);
  hide->Track("", Property::Alpha).Key(0, 1.0f).Key(0.25f, 0.0f);
  hide->Track("", Property::LocalPosition).Key(0, {0, 0, 0}).Key(0.25f, away, Ease::In);
  // Texts the hiding's cause rewrites at once (the next day's number) go blank at once instead of fading out.
  for (const std::string& part : blankOnHide) hide->Track(part, Property::Alpha).Key(0, 0.0f);
  auto c = std::make_shared<AnimatorController>();
  auto hidden = pose("Hidden", 0, away, "Hidden");
  auto shown = pose("Shown", 1, {0, 0, 0}, "Shown");
  // The state added first is the one the panel starts in, so the order of these two lines matters.
  c->State(startShown ? "Shown" : "Hidden", startShown ? shown : hidden);
  c->State(startShown ? "Hidden" : "Shown", startShown ? hidden : shown);
  c->State("Show", show);
  c->State("Hide", hide);
  // Holds the same pose as Hidden and returns there after 0.1 s; its only purpose is to use up the
  // trigger.
  c->State("StayHidden", pose("StayHidden", 0, away, "Hidden"));
  c->State("StayShown", pose("StayShown", 1, {0, 0, 0}, "Shown"));
  c->Trigger("Show").Trigger("Hide");
  // A hidden panel told to hide, or a shown one told to show, stays as it is: it takes the trigger and changes
  // nothing, so a hidden sign never flashes up to fade out again. A trigger that comes during a fade waits for
  // its end.
  c->Transition("Hidden", "Show").OnTrigger("Show");
  // A panel called back while hiding goes on to Show without stopping in Hidden.
  c->Transition("Hide", "Show").OnTrigger("Show");
  c->Transition("Shown", "Hide").OnTrigger("Hide");
  c->Transition("Show", "Hide").OnTrigger("Hide");
  c->Transition("Hidden", "StayHidden").OnTrigger("Hide");
  c->Transition("Shown", "StayShown").OnTrigger("Show");
  c->Transition("StayHidden", "Hidden").AtExitTime(1.0f);
  c->Transition("StayShown", "Shown").AtExitTime(1.0f);
  c->Transition("Show", "Shown").AtExitTime(1.0f);
  c->Transition("Hide", "Hidden").AtExitTime(1.0f);
  return c;
}

Animator& AnimatePanel(GameObject& panel, Vector2 hiddenOffset, bool startShown,
                       const std::vector<std::string>& blankOnHide) {
  CanvasGroup* group = panel.GetComponent<CanvasGroup>();
  if (!group) group = &panel.AddComponent<CanvasGroup>();
  Animator& animator = panel.AddComponent<Animator>();
  // Offset, starting state and blanked parts differ between panels, so each gets a new controller.
  animator.controller = PanelController(hiddenOffset, startShown, blankOnHide);
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  // A hidden panel must not catch the pointer it no longer shows.
  Ref<CanvasGroup> g = *group;
  animator.BindEvent("Hidden", [g] {
    // The lambda can outlive the group, so the reference is tested first. The comma keeps both
    // assignments under that one test.
    if (g) g->blocksRaycasts = false, g->interactable = false;
  });
  animator.BindEvent("Shown", [g] {
    if (g) g->blocksRaycasts = true, g->interactable = true;
  });
  return animator;
}

Animator& AnimateBump(GameObject& target, std::string_view trigger) {
  Animator& animator = target.AddComponent<Animator>();
  // The controller is built around the given trigger name, so callers must fire that same name on
  // the returned animator.
  animator.controller = CounterController(trigger);
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  return animator;
}

}  // namespace jb
