#pragma once
// Toggle: an on/off switch. A click flips it; the checkmark graphic shows while it is on.

#include "platform/core/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

class Graphic;

class Toggle : public ComponentOf<Toggle>, public IPointerClickHandler {
 public:
  bool interactable = true;
  // The checkmark: fully shown when on, hidden (alpha 0) when off.
  Ref<Graphic> graphic;
  // Called with the new state whenever it changes through SetIsOn or a click.
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // For the scene builder and for restoring saved settings: no event.
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void ShowCheckmark();
  bool isOn_ = false;
};

}  // namespace jb
