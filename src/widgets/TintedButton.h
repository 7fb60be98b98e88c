#pragma once
// TintedButton: the game's button for interface screens. It plays the click when pressed, darkens every
// image of the button while held and brightens them back when released or left, and raises onClick when the
// pointer is released over it. A disabled button ignores the pointer and shows its disabled colour.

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
  void Update() override;

  bool pointerInside() const { return m_pointerInside; }
  bool pointerPressed() const { return m_pointerPressed; }

 private:
  void Press();
  void Darken();
  void Brighten();

  Event<> m_OnClick;
  static constexpr float m_colorOffset = 0.2f;
  bool m_pointerInside = false;
  bool m_pointerPressed = false;
  bool disabledActivated = false;
};

}  // namespace jb
