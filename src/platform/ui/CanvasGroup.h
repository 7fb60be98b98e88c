#pragma once
// CanvasGroup: alpha and input flags for a whole subtree (a popup, a card). Groups combine down the tree:
// alphas multiply, and any group that is not interactable or does not block raycasts switches that off for
// everything below it. A disabled group component has no effect.

#include "platform/core/Component.h"

namespace jb {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  // False: pointer handlers below get no events (the pointer is still caught, it does not reach what lies under).
  bool interactable = true;
  // False: the pointer passes through everything below to whatever lies under it.
  bool blocksRaycasts = true;

  // The combined values for an object, from every enabled group on it and above it.
  static float EffectiveAlpha(const GameObject& object);
  static bool IsInteractable(const GameObject& object);
  static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace jb
