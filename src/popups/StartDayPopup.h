#pragma once
// StartDayPopup: what a day holds before it is played. Opened from the menu's day card for the next day, and
// from the level-selection screen for an ended day: the day's number, how many customers come, and, for a day
// already ended, its best star row. Its play button starts the day: the next day as the menu's start button
// does, an ended day as a replay (GameManager::StartReplay).

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "popups/Popup.h"

namespace jb {

class StarsFillUI;

class StartDayPopup : public ComponentOf<StartDayPopup, Popup> {
 public:
  Ref<TextLabel> dayText;
  Ref<TextLabel> customersText;
  Ref<TextLabel> rowCaption;  // "best so far" over the row, or "a new day" in its place
  Ref<GameObject> bestRow;    // the star row's object, shown only for a day already ended
  Ref<StarsFillUI> stars;

  // Shows the popup for `day`: the session's next day, or an ended day it can play again.
  void Show(int32_t day);
  // The play button: closes the popup and starts the day shown.
  void Play();
  int32_t day() const { return day_; }
  // "Day 7", in the player's language.
  static std::string DayTitle(int32_t day);

 private:
  int32_t day_ = 0;
};

}  // namespace jb
