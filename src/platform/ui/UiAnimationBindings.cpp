/*
 * Connects animated properties to interface components by registering a writing and a reading
 * function for each pair of property and component. Every function looks its component up on the
 * object at each call and returns whether it was found, leaving the object or the output untouched
 * when it was not.
 */
#include "platform/ui/UiAnimationBindings.h"

#include "platform/animation/AnimationTargets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace jb {

namespace {
// Image, TextLabel and RichTextLabel all animate through their Graphic base.
Graphic* GraphicOf(const GameObject& o) { return o.GetComponent<Graphic>(); }
}  // namespace

void UiAnimationBindings::RegisterAll() {
  // A group's alpha comes first: on a popup's root with a background image, fading means fading the whole popup.
  AnimationTargets::Register(
      Property::Alpha, "ui.CanvasGroup",
      [](GameObject& o, const AnimationValue& v) {
        auto* g = o.GetComponent<CanvasGroup>();
        if (g) g->alpha = v.x;
        return g != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        auto* g = o.GetComponent<CanvasGroup>();
        if (g) out = g->alpha;
        return g != nullptr;
      });
  AnimationTargets::Register(
      Property::Alpha, "ui.Graphic",
      [](GameObject& o, const AnimationValue& v) {
        // Writes only the alpha channel, so the red, green and blue set elsewhere survive a fade.
        Graphic* g = GraphicOf(o);
        if (g) g->color.a = v.x;
        return g != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        Graphic* g = GraphicOf(o);
        if (g) out = g->color.a;
        return g != nullptr;
      });
  AnimationTargets::Register(
      Property::Color, "ui.Graphic",
      [](GameObject& o, const AnimationValue& v) {
        Graphic* g = GraphicOf(o);
        // A value with three components carries no alpha, so the graphic becomes opaque: 0.2, 0.4,
        // 0.6 is stored with alpha 1. This overwrites whatever the alpha binding above last wrote
        // to the same field.
        if (g) g->color = v.count == 3 ? Color{v.x, v.y, v.z, 1} : v.color();
        return g != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        Graphic* g = GraphicOf(o);
        if (g) out = g->color;
        return g != nullptr;
      });
  AnimationTargets::Register(
      Property::AnchoredPosition, "ui.RectTransform",
      [](GameObject& o, const AnimationValue& v) {
        auto* rt = RectTransform::Of(o);
        // Replaces the anchored offset only; the core Transform's localPosition is still added on
        // top when the RectTransform builds its matrix.
        if (rt) rt->anchoredPosition = v.vector2();
        return rt != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        auto* rt = RectTransform::Of(o);
        if (rt) out = rt->anchoredPosition;
        return rt != nullptr;
      });
}

}  // namespace jb
