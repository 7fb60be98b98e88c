#pragma once
// Popup: the base of every popup window. Opening pauses the game (time scale 0) and dims everything behind
// it with a background that fades in; closing plays the popup's "Hide" animation, which must call
// CloseAnimationEnd at its end: the background goes, the popup is hidden and the game resumes unless the
// close asked to keep it paused.
//
// Whoever opens a popup first shows its object, then calls Open(). Its animator runs on real time.
// Opening a popup while its hide still plays cancels that close: it stays shown, and its new background
// replaces the one that was fading out.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "session/PopupBase.h"

namespace jb {

class Popup : public ComponentOf<Popup, PopupBase> {
 public:
  Color backgroundColor{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f};
  Ref<GameObject> m_background;  // made by the last open; destroyed when the hide animation ends
  bool freezeTime = false;       // set by Close(bool): the end of the hide animation leaves the time scale at 0

  void Open() override;
  virtual void Close(bool freezeTimeAfter);
  void Close() override;
  // Called by the popup's animation when its hide animation has played.
  void CloseAnimationEnd();
  // True from a close until the end of its hide animation (or an open that cancels it).
  bool closing() const { return closing_; }

 protected:
  // Sets "Hide" on the popup's animator and marks the popup as closing, without fading the background.
  void PlayHide();

 private:
  void CancelPendingClose();
  void AddBackground();
  void RemoveBackground();
  bool closing_ = false;
};

}  // namespace jb
