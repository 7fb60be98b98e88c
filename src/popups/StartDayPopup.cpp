#include "popups/StartDayPopup.h"

#include <string>

#include "customers/StarsFillUI.h"
#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "session/GameManager.h"

namespace jb {
namespace {

std::string WithValue(std::string text, std::string_view placeholder, const std::string& value) {
  if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

std::string StartDayPopup::DayTitle(int32_t day) {
  return WithValue(I18n::GetText("game_manager_current_day"), "[day]", std::to_string(day));
}

void StartDayPopup::Show(int32_t day) {
  day_ = day;
  const GameManager& gm = GameManager::Instance();
  const int32_t customers = day <= 2 ? 1 : GameManager::OrdersForDay(day);
  if (dayText) dayText->text = DayTitle(day);
  if (customersText)
    customersText->text = customers == 1 ? I18n::GetText("start_popup_one_customer")
                                         : WithValue(I18n::GetText("start_popup_customers"), "[count]",
                                                     std::to_string(customers));
  const std::optional<float> best = day <= gm.ProgressDay() ? gm.BestRow(day) : std::nullopt;
  const bool ended = day <= gm.ProgressDay();
  if (rowCaption) rowCaption->text = I18n::GetText(ended ? "start_popup_best_row" : "start_popup_new_day");
  if (bestRow) bestRow->SetActive(ended);
  // A day ended before rows were kept shows an empty row.
  if (stars) stars->ammount = best.value_or(0.0f);
  gameObject().SetActive(true);
  Open();
}

void StartDayPopup::Play() {
  if (closing() || !isOpen()) return;
  Close(false);
  GameManager& gm = GameManager::Instance();
  if (day_ == gm.ProgressDay() + 1) {
    gm.StartLevel();
  } else if (!gm.StartReplay(day_)) {
    Log::Warning("the start popup's day ", day_, " is neither the next day nor one to play again");
  }
}

}  // namespace jb
