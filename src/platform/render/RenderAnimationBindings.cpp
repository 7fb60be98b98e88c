/*
 * Hands AnimationTargets a setter and a getter for the alpha and the colour of a SpriteRenderer.
 * Without that component each returns false and leaves the object or the output value untouched.
 */
#include "platform/render/RenderAnimationBindings.h"

#include "platform/animation/AnimationTargets.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace jb {

void RenderAnimationBindings::RegisterAll() {
  AnimationTargets::Register(
      Property::Alpha, "render.SpriteRenderer",
      [](GameObject& o, const AnimationValue& v) {
        auto* r = o.GetComponent<SpriteRenderer>();
        if (r) r->color.a = v.x;
        return r != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        auto* r = o.GetComponent<SpriteRenderer>();
        if (r) out = r->color.a;
        return r != nullptr;
      });
  AnimationTargets::Register(
      Property::Color, "render.SpriteRenderer",
      [](GameObject& o, const AnimationValue& v) {
        auto* r = o.GetComponent<SpriteRenderer>();
        // A value with three parts carries no alpha, so the sprite keeps its own: (1, 0, 0) on a
        // sprite at alpha 0.5 gives (1, 0, 0, 0.5).
        if (r) r->color = v.count == 3 ? Color{v.x, v.y, v.z, r->color.a} : v.color();
        return r != nullptr;
      },
      [](const GameObject& o, AnimationValue& out) {
        auto* r = o.GetComponent<SpriteRenderer>();
        if (r) out = r->color;
        return r != nullptr;
      });
}

}  // namespace jb
