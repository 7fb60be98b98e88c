#pragma once
// EndLevelPopup: closes a day — its title by the rating, then the tips paid out customer by customer.
//
// This first form opens over the game with its title and enables its buttons; the star sounds and paying
// out the tips coin by coin come with the popup's own work, so until then the tips stay unpaid.

#include <deque>

#include "popups/Popup.h"
#include "platform/ui/TextLabel.h"
#include "session/GameRecords.h"

namespace jb {


class EndLevelPopup : public ComponentOf<EndLevelPopup, Popup> {
 public:
  Ref<TextLabel> titleText;
  Ref<GameObject> nextDayButton;
  Ref<GameObject> cancelButton;
  std::deque<Order>* ordersWithTip = nullptr;  // the session's own queue

  // Opened by the session at the end of a day with its tip queue and the day's rating (0 to 1).
  void Open(std::deque<Order>& orders, float ammount);
  using Popup::Open;
};

}  // namespace jb
