#include "popups/PausePopup.h"

#include "session/GameManager.h"

namespace jb {

void PausePopup::Open() {
  ShowQuestion(false);
  Popup::Open();
}

void PausePopup::Resume() {
  if (closing()) return;
  Close(false);
}

void PausePopup::AskToLeave() {
  if (!closing()) ShowQuestion(true);
}

void PausePopup::KeepPlaying() { ShowQuestion(false); }

void PausePopup::LeaveDay() {
  if (closing()) return;
  // The way back reloads the scene, which takes this popup with it; the session takes the day back.
  GameManager::Instance().ReturnToMenu();
}

void PausePopup::ShowQuestion(bool ask) {
  if (choices) choices->SetActive(!ask);
  if (question) question->SetActive(ask);
}

}  // namespace jb
