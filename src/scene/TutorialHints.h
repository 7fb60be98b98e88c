#pragma once
// TutorialHints: shows one tutorial hint at a time. The session shows and hides the hints as the tutorial
// goes (their objects' active flags stay the session's to read); of those it shows, only the one of the latest
// step is seen, and the others wait, transparent, until it goes. Every hint sits in one place, clear of the
// fruit's flight.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class CanvasGroup;

class TutorialHints final : public ComponentOf<TutorialHints> {
 public:
  // The hints, earliest step first; each carries a CanvasGroup. Set by the scene.
  std::vector<Ref<CanvasGroup>> hints;
  float fadeInSeconds = 0.2f;  // real time: a popup holds game time while a hint may still show

  // After the session's updates, so a hint shown this frame is already sorted before it is drawn.
  void LateUpdate() override;

  // The hint seen now: the latest one shown, or null.
  CanvasGroup* seen() const;
};

}  // namespace jb
