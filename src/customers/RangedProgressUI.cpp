#include "customers/RangedProgressUI.h"

namespace jb {

void RangedProgressUI::Redraw() {
  if (leftProgress1) leftProgress1->fillAmount = minAmmount;
  if (leftProgress2) leftProgress2->fillAmount = minAmmount * 0.5f;
  if (rightProgress1) rightProgress1->fillAmount = 1 - maxAmmount;
  if (rightProgress2) rightProgress2->fillAmount = (1 - maxAmmount) * 0.5f;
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
}

}  // namespace jb
