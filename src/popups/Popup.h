#pragma once
// Popup: the base of every popup window. Opening pauses the game (time scale 0) and dims everything behind
// it with a background that fades in; closing plays the popup's "Hide" animation, which must call
// CloseAnimationEnd at its end: the background goes, the popup is hidden and the game resumes unless the
// close asked to keep it paused.
//
// Whoever opens a popup first shows its object, then calls Open(). Its animator runs on real time.
// Opening a popup while its hide still plays cancels that close: it stays shown, and its new background
// replaces the one that was fading out. Opening a popup also cuts short the hide of every other popup, so no
// fading window lingers over the next screen.
//
// Several popups may be open at once (the settings over the pause, a prompt behind the shop): the game runs
// again only when the last of them has closed. A popup holds the game from Open() until its close starts.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "session/PopupBase.h"

namespace jb {

class Scene;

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
  // True from Open() until a close starts: this popup holds the game still.
  bool isOpen() const { return open_; }

  // Whether any popup of the scene is open (holds the game still).
  static bool AnyOpen(const Scene& scene);
  // Sets the time scale back to 1 unless a popup of the scene is still open: every place that resumes the
  // game after a popup goes through here.
  static void ResumeUnlessOpen(const Scene& scene);

  void OnDisable() override;

 protected:
  // Sets "Hide" on the popup's animator and marks the popup as closing, without fading the background.
  void PlayHide();

 private:
  void CancelPendingClose();
  void CutShortOtherHides();
  // The end of a hide: the background goes and the popup is hidden; the time scale is left alone.
  void FinishHide();
  void AddBackground();
  void RemoveBackground();
  bool closing_ = false;
  bool open_ = false;
};

}  // namespace jb
