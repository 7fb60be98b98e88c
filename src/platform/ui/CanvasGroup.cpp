/*
 * Combines the group settings for an object by walking from it up to its root on each call;
 * nothing is cached, so a changed flag or parent counts at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace jb {

namespace {
template <class F> void ForEachGroup(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) visit(*g);
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  // Stays 1 when no group is found; nested groups of 0.5 and 0.5 give 0.25.
  float a = 1;
  // Alphas outside 0..1 would make a child brighter than its group; clamp each factor.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
  bool yes = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
  return yes;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool yes = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
  return yes;
}

}  // namespace jb
