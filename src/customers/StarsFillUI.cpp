/*
 * Shares out ammount times the number of stars from the left, at most 1 to each.
 */
#include "customers/StarsFillUI.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace jb {

void StarsFillUI::Update() {
  if (stars.empty()) return;
  float a = ammount * static_cast<float>(stars.size());
  for (auto& star : stars) {
    const float f = std::min(a, 1.0f);
    if (star) star->fillAmount = f;
    // A null slot still uses up its share.
    a -= f;
  }
}

}  // namespace jb
