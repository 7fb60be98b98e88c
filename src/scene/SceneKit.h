#pragma once
// Small builders the game scene is put together with: interface objects placed by anchors, images, labels,
// buttons, and the animations the interface shares (popups, panels that show and hide).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"

namespace jb {

class Popup;
class ShopButton;
class TextScaler;

// The colour of a disabled button's art, tinted and shop buttons alike.
inline constexpr Color kDisabledButton{0.85f, 0.85f, 0.85f, 0.45f};

// The smallest text read during play: 18 pixels on a 540 x 960 screen, so 12 CSS pixels on a phone 360 wide.
inline constexpr float kPlayTextFloor = 36;

// An interface object: anchored at one point of its parent (0..1 each way), placed by its pivot.
struct UiDef {
  std::string name = "UI";
  GameObject* parent = nullptr;
  Vector2 anchor{0.5f, 0.5f};
  Vector2 position{};  // from the anchor, in canvas pixels
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
  bool active = true;
  bool stretch = false;  // fill the parent instead (anchor, position and size ignored)
};

GameObject& UiObject(Scene& scene, const UiDef& def);
Image& UiImage(Scene& scene, const UiDef& def, std::string_view art, Color color = Color::white());
Image& UiPanel(Scene& scene, const UiDef& def, Color color);
// Art drawn nine-sliced: its border (in the art's pixels) keeps its shape at any size of the object; `region`,
// when not empty, picks the part of the art that is drawn.
Image& UiSlicedImage(Scene& scene, const UiDef& def, std::string_view art, Image::Border border, Rect region = {},
                     float borderScale = 1);
TextLabel& UiLabel(Scene& scene, const UiDef& def, std::string text, float fontSize, Color color = Color::black());
// Fits the label's text to its box: its own size when the text fits, smaller down to `floor` when not.
TextScaler& FitText(TextLabel& label, float floor = kPlayTextFloor);
// A rounded button of art `art` with a caption; the returned TintedButton's onClick is the button's action.
TintedButton& UiButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                       TextLabel** captionOut = nullptr);

// Animated buttons: the same look, pressed in and out by an animator on real time ("Normal", "Pressed",
// "Unpressed"); onClick is raised when the press-in ends.
AnimatedButton& UiAnimatedButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                                 TextLabel** captionOut = nullptr);
// An offer's button in the shop: an animated button that greys its texts and images while disabled.
ShopButton& UiShopButton(Scene& scene, const UiDef& def, std::string_view art, std::string caption,
                         TextLabel** captionOut = nullptr);
// The animated buttons' state machine: "Normal" at full size; "Pressed" shrinks it a little and calls
// OnPressedAnimationFinished at its end, then goes on to "Unpressed", which grows it back and returns to "Normal".
std::shared_ptr<AnimatorController> AnimatedButtonController();
// Gives a button the animator above, on unscaled time (open popups hold game time at 0).
Animator& AnimateButton(AnimatedButton& button);

// Popups: "Show" plays as the object appears; the trigger "Hide" plays the hide and calls the popup's
// CloseAnimationEnd at its end. Real time, since open popups hold game time at 0. `blankOnHide` names child
// paths that go blank the moment the hide starts (texts that the button closing the popup rewrites at once).
std::shared_ptr<AnimatorController> PopupController();
std::shared_ptr<AnimatorController> PopupController(const std::vector<std::string>& blankOnHide);
Animator& AnimatePopup(Popup& popup, const std::vector<std::string>& blankOnHide = {});

// Panels: "Show" fades and slides the panel in, "Hide" out; a hidden panel lets the pointer through and stays
// transparent when told to hide again. `blankOnHide` names child paths ("Caption", "Window/DayText") that go
// blank the moment the hide starts, for texts rewritten while the panel fades out.
std::shared_ptr<AnimatorController> PanelController(Vector2 hiddenOffset, bool startShown,
                                                    const std::vector<std::string>& blankOnHide = {});
Animator& AnimatePanel(GameObject& panel, Vector2 hiddenOffset, bool startShown,
                       const std::vector<std::string>& blankOnHide = {});

// A counter's bump when a coin or fruit is counted in (trigger `trigger`).
Animator& AnimateBump(GameObject& target, std::string_view trigger);

}  // namespace jb
