// The start popup of a day, opened from the menu's day card, and the level-selection screen of the days that
// can be played again, opened from the menu's days button.

#include "scene/ScenePopupParts.h"
#include "scene/SceneTexts.h"

#include "customers/StarsFillUI.h"
#include "popups/LevelSelectPopup.h"
#include "popups/StartDayPopup.h"
#include "platform/ui/RectTransform.h"
#include "session/GameManager.h"
#include "session/StoredProgress.h"

namespace jb::parts {

namespace {

StartDayPopup& BuildStartDay(Scene& s, GameObject& canvas) {
  StartDayPopup& start = MakePopup<StartDayPopup>(s, canvas, "StartDayPopup");
  Image& window = PopupWindow(s, start, {860, 1000}, "");
  GameObject& w = window.gameObject();
  start.dayText = w.FindChild("Title")->GetComponent<TextLabel>();
  UiImage(s, {.name = "CustomersIcon", .parent = &w, .anchor = {0.5f, 0.7f}, .position = {-190, 0},
              .size = {96, 96}}, "art/customer_1.svg")
      .preserveAspect = true;
  start.customersText = UiLabel(s, {.name = "Customers", .parent = &w, .anchor = {0.5f, 0.7f}, .position = {100, 0},
                                    .size = {420, 90}}, "", 52, kInk);
  start.customersText->alignH = TextAlignH::Left;
  FitText(*start.customersText, 36);
  start.rowCaption = UiLabel(s, {.name = "RowCaption", .parent = &w, .anchor = {0.5f, 0.58f}, .size = {720, 70}},
                             "", 44, kInk);
  FitText(*start.rowCaption, 32);
  StarsFillUI& row = StarRow(s, {.name = "BestRow", .parent = &w, .anchor = {0.5f, 0.465f}, .size = {420, 120}}, 110, 140);
  start.stars = row;
  start.bestRow = row.gameObject();

  TintedButton& play = UiButtonKey(s, {.name = "StartDayPlayButton", .parent = &w, .anchor = {0.5f, 0.29f},
                                       .size = {520, 150}}, "art/button_green.svg", "menu_play");
  Ref<StartDayPopup> startRef = start;
  play.onClick().AddListener([startRef] {
    if (startRef) startRef->Play();
  });
  CloseButton(s, w, start, "StartDayCloseButton", {0.5f, 0.135f});
  return start;
}

LevelSelectPopup& BuildLevelSelect(Scene& s, GameObject& canvas, StartDayPopup& start) {
  LevelSelectPopup& levels = MakePopup<LevelSelectPopup>(s, canvas, "LevelSelectPopup");
  Image& window = PopupWindow(s, levels, {980, 1500}, "level_select_title");
  GameObject& w = window.gameObject();
  levels.startPopup = start;
  TextLabel& hint = UiTextKey(s, {.name = "Hint", .parent = &w, .anchor = {0.5f, 0.855f}, .size = {860, 80}},
                              "level_select_hint", 40, kInk);
  FitText(hint, 30);

  // Three columns of four days.
  constexpr int kColumns = 3, kRows = 4;
  Ref<LevelSelectPopup> levelsRef = levels;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const size_t index = levels.cells.size();
      const Vector2 anchor{0.2f + 0.3f * static_cast<float>(c), 0.735f - 0.14f * static_cast<float>(r)};
      Image& back = UiPanel(s, {.name = "DayCell" + std::to_string(index), .parent = &w, .anchor = anchor,
                                .size = {270, 190}}, {1, 0.97f, 0.9f, 1});
      back.raycastTarget = true;
      GameObject& cell = back.gameObject();
      TintedButton& button = cell.AddComponent<TintedButton>();
      button.onClick().AddListener([levelsRef, index] {
        if (levelsRef) levelsRef->Pick(index);
      });
      UiPanel(s, {.name = "CellEdge", .parent = &cell, .anchor = {0.5f, 0}, .size = {270, 10}, .pivot = {0.5f, 0}},
              {0.96f, 0.47f, 0.20f, 1})
          .raycastTarget = false;
      TextLabel& day = UiLabel(s, {.name = "Day", .parent = &cell, .anchor = {0.5f, 0.72f}, .size = {250, 70}}, "",
                               46, kInk);
      day.bold = true;
      FitText(day, 32);
      StarsFillUI& stars =
          StarRow(s, {.name = "Stars", .parent = &cell, .anchor = {0.5f, 0.32f}, .size = {222, 74}}, 66, 74);
      levels.cells.push_back({cell, day, stars});
    }

  TintedButton& previous = UiButton(s, {.name = "LevelsPreviousButton", .parent = &w, .anchor = {0.2f, 0.175f},
                                        .size = {200, 110}}, "art/button_green.svg", "<");
  previous.onClick().AddListener([levelsRef] {
    if (levelsRef) levelsRef->PreviousPage();
  });
  TintedButton& next = UiButton(s, {.name = "LevelsNextButton", .parent = &w, .anchor = {0.8f, 0.175f},
                                    .size = {200, 110}}, "art/button_green.svg", ">");
  next.onClick().AddListener([levelsRef] {
    if (levelsRef) levelsRef->NextPage();
  });
  levels.previousButton = previous;
  levels.nextButton = next;
  levels.pageText = UiLabel(s, {.name = "Page", .parent = &w, .anchor = {0.5f, 0.175f}, .size = {260, 80}}, "", 44,
                            kInk);
  CloseButton(s, w, levels, "LevelsCloseButton", {0.5f, 0.07f});
  return levels;
}

}  // namespace

void BuildDays(Scene& s, GameObject& canvas) {
  StartDayPopup& start = BuildStartDay(s, canvas);
  LevelSelectPopup& levels = BuildLevelSelect(s, canvas, start);
  GameObject* menu = s.Find("Menu");
  if (!menu) return;
  // The day card opens the start popup for the next day.
  if (GameObject* card = menu->FindChild("DayCard")) {
    if (Image* back = card->GetComponent<Image>()) back->raycastTarget = true;
    TintedButton& open = card->AddComponent<TintedButton>();
    Ref<StartDayPopup> startRef = start;
    open.onClick().AddListener([startRef] {
      GameManager& session = GameManager::Instance();
      if (startRef && !startRef->gameObject().activeSelf() && session.isInMenu) startRef->Show(session.Day() + 1);
    });
  }
  // The days button, beside the settings button: shown once a day can be played again.
  TintedButton& days = UiButtonKey(s, {.name = "MenuDaysButton", .parent = menu, .anchor = {0.72f, 0.325f},
                                       .size = {460, 140}}, "art/button_green.svg", "menu_days");
  // The scene is built before the session has read the store: the stored day decides, as the session reads it.
  const int32_t lastDay = StoredProgress::ReadInt("Day", 0, 0, StoredProgress::kMaxDay, /*quiet=*/true);
  days.gameObject().SetActive(!LevelSelectPopup::DaysOffered(lastDay).empty());
  if (GameObject* settings = menu->FindChild("MenuSettingsButton"); settings && days.gameObject().activeSelf()) {
    settings->GetComponent<RectTransform>()->anchorMin = {0.28f, 0.325f};
    settings->GetComponent<RectTransform>()->anchorMax = {0.28f, 0.325f};
    settings->GetComponent<RectTransform>()->sizeDelta = {460, 140};
  }
  Ref<LevelSelectPopup> levelsRef = levels;
  days.onClick().AddListener([levelsRef] {
    if (!levelsRef || levelsRef->gameObject().activeSelf() || !GameManager::Instance().isInMenu) return;
    levelsRef->gameObject().SetActive(true);
    levelsRef->Open();
  });
}

}  // namespace jb::parts
