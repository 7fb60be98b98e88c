#include "popups/LevelSelectPopup.h"

#include <algorithm>
#include <string>

#include "customers/StarsFillUI.h"
#include "i18n/I18n.h"
#include "popups/StartDayPopup.h"
#include "session/GameManager.h"
#include "session/StoredProgress.h"

namespace jb {

std::vector<int32_t> LevelSelectPopup::DaysOffered(int32_t lastEndedDay) {
  std::vector<int32_t> days;
  for (int32_t day = StoredProgress::kFirstReplayDay; day <= lastEndedDay; ++day) days.push_back(day);
  return days;
}

int32_t LevelSelectPopup::pages() const {
  if (cells.empty() || days_.empty()) return 1;
  return static_cast<int32_t>((days_.size() + cells.size() - 1) / cells.size());
}

void LevelSelectPopup::Open() {
  days_ = DaysOffered(GameManager::Instance().ProgressDay());
  page_ = pages() - 1;
  Fill();
  Popup::Open();
}

void LevelSelectPopup::PreviousPage() {
  if (closing() || page_ <= 0) return;
  page_ -= 1;
  Fill();
}

void LevelSelectPopup::NextPage() {
  if (closing() || page_ + 1 >= pages()) return;
  page_ += 1;
  Fill();
}

void LevelSelectPopup::Pick(size_t index) {
  const size_t at = static_cast<size_t>(page_) * cells.size() + index;
  if (closing() || !isOpen() || at >= days_.size() || !startPopup) return;
  // The start popup takes over holding the game; closing this one first keeps one window on screen.
  Close(false);
  startPopup->Show(days_[at]);
}

void LevelSelectPopup::Fill() {
  const GameManager& gm = GameManager::Instance();
  for (size_t i = 0; i < cells.size(); ++i) {
    const size_t at = static_cast<size_t>(page_) * cells.size() + i;
    Cell& cell = cells[i];
    const bool used = at < days_.size();
    if (cell.root) cell.root->SetActive(used);
    if (!used) continue;
    const int32_t day = days_[at];
    if (cell.dayText) cell.dayText->text = StartDayPopup::DayTitle(day);
    if (cell.stars) cell.stars->ammount = gm.BestRow(day).value_or(0.0f);
  }
  if (previousButton) previousButton->gameObject().SetActive(page_ > 0);
  if (nextButton) nextButton->gameObject().SetActive(page_ + 1 < pages());
  if (pageText) {
    pageText->text = std::to_string(page_ + 1) + " / " + std::to_string(pages());
    pageText->gameObject().SetActive(pages() > 1);
  }
}

}  // namespace jb
