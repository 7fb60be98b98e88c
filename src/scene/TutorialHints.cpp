/*
 * Each late update finds the last active hint in list order, raises its alpha towards 1 and sets
 * the others to 0, leaving their active flags alone.
 */
#include "scene/TutorialHints.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace jb {

CanvasGroup* TutorialHints::seen() const {
  for (auto it = hints.rbegin(); it != hints.rend(); ++it)
    if (*it && (*it)->gameObject().activeSelf()) return it->get();
  return nullptr;
}

void TutorialHints::LateUpdate() {
  CanvasGroup* shown = seen();
  // With 0.2 s and a 0.05 s frame the step is 0.25, so four frames reach full alpha; a duration of
  // 0 or less shows the hint at once.
  const float step = fadeInSeconds > 0 ? Time::unscaledDeltaTime() / fadeInSeconds : 1.0f;
  for (const Ref<CanvasGroup>& hint : hints) {
    if (!hint) continue;
    if (hint.get() == shown) {
      hint->alpha = std::min(1.0f, hint->alpha + step);
    } else {
      hint->alpha = 0;  // waiting or hidden: it fades in afresh when its turn comes
    }
  }
}

}  // namespace jb
