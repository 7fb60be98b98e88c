#include "popups/EndLevelPopup.h"

#include "localisation/I18n.h"
#include "platform/ui/TextLabel.h"

namespace jb {

void EndLevelPopup::Open(std::deque<Order>& orders, float ammount) {
  ordersWithTip = &orders;
  Popup::Open();
  if (titleText)
    titleText->text = I18n::GetText(ammount <= 0.33f ? "end_level_popup_repeat_title" : "end_level_popup_title");
  if (nextDayButton) nextDayButton->SetActive(true);
  if (cancelButton) cancelButton->SetActive(true);
}

}  // namespace jb
