#pragma once
// Fader: fades the CanvasGroup on its own object in or out over `duration` seconds of game time, and switches
// the group's input (interactable, blocks raycasts) on or off only when the fade has run its course: a group
// fading in takes no input yet, one fading out still does.
//
// A fade runs from the alpha the group has when it starts. Fades do not cancel each other: one started while
// another runs goes on beside it, both write the alpha each frame and each sets the flags at its own end.
// Nothing in the game's code calls FadeIn or FadeOut; scene controls and animations do.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class CanvasGroup;

class Fader : public ComponentOf<Fader> {
 public:
  float duration = 0.5f;  // seconds of game time; 0 or less changes only the flags

  // Starts a fade to alpha 1 and returns at once.
  void FadeIn();
  // Starts a fade to alpha 0 and returns at once.
  void FadeOut();

  // Finds the group on its own object; without one the fades do nothing.
  void Awake() override;

  CanvasGroup* canvasGroup() const { return m_canvasGroup.get(); }

 private:
  Routine Fade(float targetAlpha, bool inputAtEnd);

  Ref<CanvasGroup> m_canvasGroup;
};

}  // namespace jb
