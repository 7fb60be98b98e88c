// The pause popup of a day: opened by the top bar's pause button, with its three choices and the question
// that comes before giving up the day.

#include "scene/ScenePopupParts.h"
#include "scene/SceneTexts.h"

#include "popups/PausePopup.h"
#include "session/GameManager.h"

namespace jb::parts {
namespace {

TintedButton& PauseButton(Scene& s, GameObject& parent, const char* name, float y, std::string_view art,
                          std::string_view key) {
  return UiButtonKey(s, {.name = name, .parent = &parent, .anchor = {0.5f, y}, .size = {500, 140}}, art, key);
}

}  // namespace

void BuildPause(Scene& s, GameObject& canvas, GameManager& /*gm*/) {
  PausePopup& pause = MakePopup<PausePopup>(s, canvas, "PausePopup");
  Image& window = PopupWindow(s, pause, {820, 920}, "pause_title");
  GameObject& w = window.gameObject();
  Ref<PausePopup> ref = pause;
  auto call = [ref](void (PausePopup::*op)()) {
    return [ref, op] {
      if (ref) ((*ref).*op)();
    };
  };

  GameObject& choices = UiObject(s, {.name = "Choices", .parent = &w, .stretch = true});
  pause.choices = choices;
  PauseButton(s, choices, "PauseResumeButton", 0.66f, "art/button_green.svg", "pause_resume")
      .onClick().AddListener(call(&PausePopup::Resume));
  // Its action is bound with the settings popup (BuildSettings), which is drawn over this one.
  PauseButton(s, choices, "PauseSettingsButton", 0.44f, "art/button_green.svg", "menu_settings");
  PauseButton(s, choices, "PauseMenuButton", 0.22f, "art/button_red.svg", "pause_menu")
      .onClick().AddListener(call(&PausePopup::AskToLeave));

  GameObject& question = UiObject(s, {.name = "LeaveQuestion", .parent = &w, .active = false, .stretch = true});
  pause.question = question;
  UiTextKey(s, {.name = "LeaveText", .parent = &question, .anchor = {0.5f, 0.58f}, .size = {700, 300}},
            "pause_leave_question", 52, kInk);
  TintedButton& leave = UiButtonKey(s, {.name = "PauseLeaveButton", .parent = &question, .anchor = {0.28f, 0.2f},
                                        .size = {320, 130}},
                                    "art/button_red.svg", "pause_leave_yes");
  leave.onClick().AddListener(call(&PausePopup::LeaveDay));
  TintedButton& stay = UiButtonKey(s, {.name = "PauseStayButton", .parent = &question, .anchor = {0.72f, 0.2f},
                                       .size = {320, 130}},
                                   "art/button_green.svg", "pause_leave_no");
  stay.onClick().AddListener(call(&PausePopup::KeepPlaying));

  // The top bar's pause button opens it during a day, when nothing else holds the game.
  if (GameObject* button = s.Find("PauseButton", true)) {
    if (TintedButton* tinted = button->GetComponent<TintedButton>()) {
      tinted->onClick().AddListener([ref] {
        if (!ref || ref->gameObject().activeSelf()) return;
        GameManager& session = GameManager::Instance();
        if (session.isInMenu || Popup::AnyOpen(ref->scene())) return;
        ref->gameObject().SetActive(true);
        ref->Open();
      });
    }
  }
}

}  // namespace jb::parts
