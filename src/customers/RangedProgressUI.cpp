#include "customers/RangedProgressUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RequireRef.h"

namespace jb {

void RangedProgressUI::Start() {
  RequireRefs("RangedProgressUI", leftProgress1, "leftProgress1", leftProgress2, "leftProgress2",
              rightProgress1, "rightProgress1", rightProgress2, "rightProgress2", slider, "slider");
}

float RangedProgressUI::TargetPosition() const {
  const float middle = (minAmmount + maxAmmount) * 0.5f;
  // clamp would pass NaN through, so a window that isn't finite, as after division by zero, puts
  // the mark at 0.5.
  return std::isfinite(middle) ? std::clamp(middle, 0.0f, 1.0f) : 0.5f;
}

void RangedProgressUI::Redraw() {
  // A window of 0.4 to 0.7 fills the left pair to 0.4 and 0.2, the right pair to 0.3 and 0.15.
  if (leftProgress1) leftProgress1->fillAmount = minAmmount;
  if (leftProgress2) leftProgress2->fillAmount = minAmmount * 0.5f;
  if (rightProgress1) rightProgress1->fillAmount = 1 - maxAmmount;
  if (rightProgress2) rightProgress2->fillAmount = (1 - maxAmmount) * 0.5f;
  if (targetMark) {
    const float x = TargetPosition();
    targetMark->anchorMin.x = x;
    targetMark->anchorMax.x = x;
  }
  if (slider) {
    slider->SetValueWithoutNotify(ammount);
    slider->UpdateVisuals();
  }
}

void RangedProgressUI::OnCloned(const CloneMap& map) {
  map.Remap(leftProgress1);
  map.Remap(leftProgress2);
  map.Remap(rightProgress1);
  map.Remap(rightProgress2);
  map.Remap(slider);
  map.Remap(targetMark);
}

}  // namespace jb
