/*
 * FadeIn and FadeOut start the same coroutine, differing only in target alpha and final input
 * state; it moves the alpha once per frame and sets the flags after the loop.
 */
#include "widgets/Fader.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace jb {

void Fader::Awake() {
  m_canvasGroup = GetComponent<CanvasGroup>();
  if (!m_canvasGroup) Log::Warning("Fader on '", gameObject().name, "': no CanvasGroup on its object; it will not fade");
}

void Fader::FadeIn() { StartRoutine(Fade(1, true)); }

void Fader::FadeOut() { StartRoutine(Fade(0, false)); }

Routine Fader::Fade(float targetAlpha, bool inputAtEnd) {
  if (!m_canvasGroup) co_return;
  float elapsed = 0;
  const float startAlpha = m_canvasGroup->alpha;
  while (elapsed < duration) {
    elapsed += Time::deltaTime();
    // Fetched again on every pass, because the group may be destroyed while the coroutine is
    // suspended.
    CanvasGroup* group = m_canvasGroup.get();
    if (!group) co_return;
    group->alpha = Lerp(startAlpha, targetAlpha, Clamp01(elapsed / duration));
    co_await EndOfFrame{};
  }
  if (CanvasGroup* group = m_canvasGroup.get()) {
    group->interactable = inputAtEnd;
    group->blocksRaycasts = inputAtEnd;
  }
}

}  // namespace jb
