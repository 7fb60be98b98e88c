#include "customers/HeldDrink.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequireRef.h"

namespace jb {

Color HeldDrink::ColourOf(FruitType kind) const {
  // The first entry wins if a kind is listed twice.
  if (colours)
    for (const auto& [k, c] : *colours)
      if (k == kind) return c;
  return fallback;
}

void HeldDrink::Start() {
  RequireRefs("HeldDrink", order, "order", glass, "glass", juice, "juice");
}

void HeldDrink::LateUpdate() {
  const bool shown = order && Shown(order->judged, order->Satisfaction());
  if (glass && glass->gameObject().activeSelf() != shown) glass->gameObject().SetActive(shown);
  if (juice && juice->gameObject().activeSelf() != shown) juice->gameObject().SetActive(shown);
  if (shown && juice) {
    Color c = order->drinkHasFruit ? ColourOf(order->drinkKind) : fallback;
    // Alpha is forced to 1, so a translucent table colour still draws opaque.
    c.a = 1;
    juice->color = c;
  }
}

void HeldDrink::OnCloned(const CloneMap& map) {
  map.Remap(order);
  map.Remap(glass);
  map.Remap(juice);
}

}  // namespace jb
