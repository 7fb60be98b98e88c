/*
 * Passes primary-button clicks on to the listeners and ignores other buttons.
 */
#include "platform/ui/Clickable.h"

namespace jb {

void Clickable::OnPointerClick(PointerEventData& data) {
  if (data.button == 0) onClick.Invoke();
}

}  // namespace jb
