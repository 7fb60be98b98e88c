#include "customers/RadialProgress.h"

#include <algorithm>

#include "platform/core/RequireRef.h"

namespace jb {

void RadialProgress::Start() {
  RequireRef(radialImage, "RadialProgress", "radialImage");
}

void RadialProgress::Redraw() {
  if (!radialImage) return;
  const float v = std::clamp(value, 0.0f, 1.0f);
  radialImage->fillAmount = v;
  radialImage->color = gradient.Evaluate(v);
}

}  // namespace jb
