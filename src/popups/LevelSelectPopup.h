#pragma once
// LevelSelectPopup: the ended days the player can play again (from the third to the last ended day), each with
// its best star row, a page of cells at a time, the latest days first shown. Tapping a day opens the start
// popup for it, whose play button starts the replay.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "popups/Popup.h"
#include "widgets/TintedButton.h"

namespace jb {

class StarsFillUI;
class StartDayPopup;

class LevelSelectPopup : public ComponentOf<LevelSelectPopup, Popup> {
 public:
  struct Cell {
    Ref<GameObject> root;
    Ref<TextLabel> dayText;
    Ref<StarsFillUI> stars;
  };
  std::vector<Cell> cells;  // in reading order
  Ref<TintedButton> previousButton;
  Ref<TintedButton> nextButton;
  Ref<TextLabel> pageText;  // "2 / 5"
  Ref<StartDayPopup> startPopup;

  // The days offered, oldest first; none before the third day has ended.
  static std::vector<int32_t> DaysOffered(int32_t lastEndedDay);

  // Opens on the page of the latest days.
  void Open() override;
  void PreviousPage();
  void NextPage();
  // The cell at `index` of the page was tapped: the start popup opens for its day.
  void Pick(size_t index);
  int32_t page() const { return page_; }
  int32_t pages() const;

 private:
  void Fill();
  std::vector<int32_t> days_;
  int32_t page_ = 0;
};

}  // namespace jb
