#pragma once
// AnimatedButton: a button whose look is an animator on its own object with the states "Normal", "Pressed"
// and "Unpressed". Released over it, it plays "Pressed" with the click sound, and raises onClick when the
// pressed animation calls OnPressedAnimationFinished. Without an animator it clicks at once and then ignores
// presses for timeToRelease seconds of real time.
//
// Pointer order for a tap: down marks the press, up over the button presses ("Normal" -> "Pressed" and the
// click sound); the click itself comes at the end of the pressed animation. Leaving the button while
// "Pressed" plays cross-fades to "Unpressed"; a state machine not in "Normal" takes a press with its sound
// but no click.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

class Animator;

class AnimatedButton : public ComponentOf<AnimatedButton>,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerUpHandler,
                       public IPointerDownHandler {
 public:
  bool isEnabled = true;  // written by the button's owners; while clear the pointer is ignored
  bool backSound = false;
  float timeToRelease = 0.5f;
  float currentTime = 0;
  bool pressed = false;  // the click latch of a button without an animator

  Event<>& onClick() { return m_OnClick; }
  void SetOnClick(Event<> e) { m_OnClick = std::move(e); }

  // Called by the "Pressed" animation at its end.
  void OnPressedAnimationFinished();
  void ResetToNormalState();

  // Finds the animator on the button's own object.
  void Start() override;
  // Counts the latch down in real time.
  void Update() override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;

 protected:
  Ref<Animator> m_animator;  // looked up when first active; may be absent

 private:
  void Press();
  void Unpress();

  Event<> m_OnClick;
  bool m_pointerInside = false;
  bool m_pointerPressed = false;
  int64_t m_pressedFrame = -1;  // the frame in which "Pressed" was last played
};

}  // namespace jb
