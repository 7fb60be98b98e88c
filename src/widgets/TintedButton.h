#pragma once
// TintedButton: the game's button for interface screens. It plays the click when pressed, darkens every
// image of the button while held and brightens them back when released or left, and raises onClick when the
// pointer is released over it. A disabled button ignores the pointer and shows its disabled colour.
//
// "Every image of the button" is each Image on its own object and its active descendants, looked up anew at
// each use. A darkening or brightening is 20 steps of 0.01 on red, green and blue, a step every 0.01 s of
// game time (at most one a frame; the first at once), so at time scale 0 (an open popup) it waits after its
// first step. Each tint makes its full change even beside another one, so a press and its release cancel out.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

class Image;

class TintedButton : public ComponentOf<TintedButton>,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerUpHandler,
                     public IPointerDownHandler {
 public:
  Color disabledColor{0.6f, 0.6f, 0.6f, 1};
  Color enabledColor = Color::white();
  bool changeColors = true;
  bool isDisabled = false;  // written by the button's owners; while set the pointer is ignored
  bool backSound = false;   // the back click instead of the ordinary one

  Event<>& onClick() { return m_OnClick; }
  void SetOnClick(Event<> e) { m_OnClick = std::move(e); }

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  // Applies the disabled colours on the frame after isDisabled is set, the enabled ones after it clears
  // (with changeColors; a tint under way is dropped then, so the colour is exactly the one configured).
  void Update() override;
  // Hiding the button stops its tints; their remaining steps are applied at once, so that a button hidden by
  // its own click (a popup closing) is not shown darker the next time.
  void OnDisable() override;

  bool pointerInside() const { return m_pointerInside; }
  bool pointerPressed() const { return m_pointerPressed; }

  static constexpr float kTintStep = 0.01f;         // change of each channel per step
  static constexpr float kTintStepSeconds = 0.01f;  // game time between steps

 private:
  // One darkening or brightening of one image, shared by its routine and the button.
  struct Tint;
  // The tints under way. A copy (a clone of the button) starts with none: they belong to the original.
  struct TintList {
    TintList() = default;
    TintList(const TintList&) {}
    TintList& operator=(const TintList&) { return *this; }
    std::vector<std::shared_ptr<Tint>> items;
  };

  void Press();
  void Darken();
  void Brighten();
  void StartTints(float stepPerChannel);
  // Gives every image this colour and drops the tints under way.
  void SetColor(Color color);
  std::vector<Image*> Images() const;

  Event<> m_OnClick;
  static constexpr float m_colorOffset = 0.2f;
  bool m_pointerInside = false;
  bool m_pointerPressed = false;
  bool disabledActivated = false;
  TintList tints_;
};

}  // namespace jb
