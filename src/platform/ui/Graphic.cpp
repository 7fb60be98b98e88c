/*
 * Works out a graphic's colour and pointer hits on demand from its own fields, the clock and the
 * groups above it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace jb {

namespace {
double FadeClock(bool realtime) { return realtime ? Time::unscaledTime() : Time::time(); }
}  // namespace

void Graphic::Awake() { RectTransform::Require(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Require(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Above(gameObject()); }

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The fade is a function of the clock, not of frames: it needs no update hook and lands exactly on time.
  fadeFrom_ = crossFadeAlpha();
  // The old fade must be read before these fields change: a fade interrupted halfway then
  // continues from its present alpha instead of jumping.
  fadeTo_ = alpha;
  fadeRealtime_ = ignoreTimeScale;
  fadeStart_ = FadeClock(ignoreTimeScale);
  fadeDuration_ = duration > 0 ? duration : 0;
}

float Graphic::crossFadeAlpha() const {
  // Covers instant fades and keeps the division below from dividing by zero.
  if (fadeDuration_ <= 0) return fadeTo_;
  const double t = (FadeClock(fadeRealtime_) - fadeStart_) / fadeDuration_;
  // Fading 1 to 0 over 2 s, read after 0.5 s: t = 0.25, alpha 0.75.
  return Lerp(fadeFrom_, fadeTo_, Clamp01(static_cast<float>(t)));
}

Color Graphic::drawnColor() const {
  Color c = color;
  c.a *= crossFadeAlpha() * CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

bool Graphic::ContainsCanvasPoint(Vector2 canvasPoint) const {
  const RectTransform* rt = RectTransform::Of(gameObject());
  return rt && rt->ContainsCanvasPoint(canvasPoint);
}

bool Graphic::IsRaycastHit(Vector2 canvasPoint) const {
  // The walk up the parents comes last, so it runs only for points inside.
  return raycastTarget && isActiveAndEnabled() && ContainsCanvasPoint(canvasPoint) &&
         CanvasGroup::BlocksRaycasts(gameObject());
}

}  // namespace jb
