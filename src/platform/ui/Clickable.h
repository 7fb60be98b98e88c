#pragma once
// Clickable: an onClick event for any graphic (or any object above one) that the pointer clicks.

#include "platform/core/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

class Clickable : public ComponentOf<Clickable>, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace jb
