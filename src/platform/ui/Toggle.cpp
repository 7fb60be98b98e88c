/*
 * Holds an on/off state that clicks flip and shows it through the checkmark's alpha; SetIsOn()
 * raises the event last, so listeners see the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace jb {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // No equality check here: the checkmark is reapplied even when the state stays the same.
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnEnable() { ShowCheckmark(); }

void Toggle::OnCloned(const CloneMap& map) { map.Remap(graphic); }

void Toggle::OnPointerClick(PointerEventData& data) {
  if (!interactable || data.button != 0) return;
  SetIsOn(!isOn_);
}

}  // namespace jb
