#pragma once
// The built-in player (--autoplay): it plays through the real pointer input, as a person would. Each frame it
// looks at the scene and feeds jb::Input before the frame runs: it presses start, closes what popups its stage
// of the game offers, swipes through fruit of the open recipe that is over the blender (leaving hazards and
// other kinds alone), taps the blender once every recipe kind is within its target window, and presses the
// end-of-day popup's continue control.
//
// DayReport prints one line per ended day once its payout is complete and the progress is saved, and ends the
// run after --days N days; it works with or without the autoplayer.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/core/Math.h"

namespace jb {

class Scene;
class GameManager;
class GameObject;

class DayReport {
 public:
  DayReport(int64_t daysToRun, std::FILE* out) : daysToRun_(daysToRun), out_(out) {}
  // After each frame: notices a day that has ended and been paid out.
  void AfterFrame(Scene& scene);
  bool finished() const { return daysToRun_ > 0 && daysEnded_ >= daysToRun_; }
  int64_t daysEnded() const { return daysEnded_; }
  void PrintSummary(Scene& scene) const;

 private:
  int64_t daysToRun_;
  std::FILE* out_;
  int64_t daysEnded_ = 0;
  bool reported_ = false;  // the current end of day was reported
  int64_t served_ = 0, happy_ = 0, normal_ = 0;
};

class Autoplay {
 public:
  explicit Autoplay(Scene& scene) : scene_(scene) {}
  // Before each frame, after the platform's events: decides and feeds the pointer.
  void BeforeFrame();
  int swipes() const { return swipes_; }
  int taps() const { return taps_; }

 private:
  struct PointerStep {
    Vector2 screen;
    bool down;
  };
  bool Busy() const { return !script_.empty(); }
  void Press(Vector2 screen);
  void PressObject(const GameObject& uiObject);
  void Swipe(Vector2 fromWorld, Vector2 toWorld);
  bool HandlePopups(GameManager& gm);
  bool PlayOrder(GameManager& gm);

  Scene& scene_;
  std::deque<PointerStep> script_;
  int cooldownFrames_ = 0;
  int swipes_ = 0, taps_ = 0;
  int64_t lastMixOrder_ = -1;
};

}  // namespace jb
