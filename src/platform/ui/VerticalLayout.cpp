#include "platform/ui/VerticalLayout.h"

#include "platform/ui/RectTransform.h"

namespace jb {

void VerticalLayout::Arrange() {
  float y = -padding;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf() || child->isDestroying()) continue;
    RectTransform* rect = RectTransform::Of(*child);
    if (!rect) continue;
    // Anchored at the top left of the stack, pivot at the child's own top left.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {0, y};
    y -= rect->sizeDelta.y + spacing;
  }
}

}  // namespace jb
