#pragma once
// PausePopup: the pause of a day, opened by the play screen's pause button. Like every popup it holds the
// game still. It offers three ways on: resume the day, open the settings over it, or go back to the menu,
// which first asks once whether to give up the day (the day is played again from the menu). The back key
// keeps its own meaning: back to the menu at once, pause popup or not.

#include "popups/Popup.h"

namespace jb {

class PausePopup : public ComponentOf<PausePopup, Popup> {
 public:
  Ref<GameObject> choices;   // Resume, Settings, Menu
  Ref<GameObject> question;  // "give up the day?" with its two answers

  // Opens with the three choices showing and the question put away.
  void Open() override;
  // Resume: closes and lets the game run again (once no other popup is open).
  void Resume();
  // Menu: asks whether to give up the day.
  void AskToLeave();
  // The question's "no": back to the three choices.
  void KeepPlaying();
  // The question's "yes": the day is given up and the menu comes back.
  void LeaveDay();
  bool asking() const { return question && question->activeSelf(); }

 private:
  void ShowQuestion(bool ask);
};

}  // namespace jb
