#pragma once
// Graphic: the base of everything a canvas draws (Image, TextLabel, RichTextLabel). It has a colour, takes
// part in pointer raycasts when raycastTarget is set, and can cross-fade its alpha.
//
// The alpha a graphic is drawn with = color.a x its cross-fade alpha x the alpha of every CanvasGroup above.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class Canvas;
class RectTransform;
class RenderSystem;

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Whether the pointer can hit this graphic (and so reach the handlers on it and above it).
  bool raycastTarget = true;

  // The graphic's own rectangle, added on Awake when the object has none.
  RectTransform& rectTransform() const;
  // The nearest canvas at or above this object, or nullptr.
  Canvas* canvas() const;

  // Fades the cross-fade alpha from its current value to `alpha` over `duration` seconds, of real time when
  // ignoreTimeScale (so it runs while the game is paused at time scale 0). A duration of 0 or less sets it now.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The cross-fade alpha now (1 until a fade is started).
  float crossFadeAlpha() const;
  // The colour this graphic is drawn with now: colour, cross-fade and groups combined.
  Color drawnColor() const;

  // Whether a point in canvas pixels falls on this graphic; raycastTarget and groups are the caller's concern.
  virtual bool ContainsCanvasPoint(Vector2 canvasPoint) const;
  // Whether the pointer at this point is caught by this graphic: active, raycastTarget, inside, and every
  // group above blocks raycasts.
  bool IsRaycastHit(Vector2 canvasPoint) const;

  // Draws through the renderer in canvas pixels (which are the renderer's logical pixels).
  virtual void Draw(RenderSystem& renderer) = 0;

  void Awake() override;

 private:
  float fadeFrom_ = 1, fadeTo_ = 1;
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
  bool fadeRealtime_ = false;
};

}  // namespace jb
