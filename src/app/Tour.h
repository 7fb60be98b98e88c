#pragma once
// The tour (--tour): it walks through every screen and popup of the game in turn, pressing through the real
// pointer input as a person would, and asks for one picture of each once its opening has settled:
//
//   gift, gift-open        the first launch's gift, closed and opened; then its collect button
//   menu, settings         the menu, and the settings opened from it and closed again
//   start-popup            the day card's start popup of the next day, closed again
//   play-start             the start pressed: the change from the menu to play, in its middle
//   play                   day 1 in play, the built-in player cutting and mixing: a fruit just cut
//   pause, pause-leave     the pause popup, and the question its menu button asks (answered "no")
//   pause-settings         the settings opened over the pause and closed again; then the day resumed
//   day-end                the built-in player finishes day 1; the end-of-day popup with its payout done
//   shop, shop-confirm     the next day is made day 7 (the first that ends with a full-screen advert); in
//                          play, the shop from the fruit counter's cart and an offer's confirmation, declined
//   video                  the play screen's video offer pressed, its rewarded video on screen
//   advert                 the rest of day 7 played without a cut; its advert, then skipped
//   day-failed             that day's end-of-day popup
//   no-money               money and fruit set to nothing, the day played again: the out-of-money prompt
//   shop-in-game           its video watched to the end: the money it pays, and with no fruit the in-game shop
//   menu-from-prompt       that shop left by its menu button: the menu again
//   level-select           the days played so far, from the menu's days button; the latest one pressed
//   start-popup-replay     that day's start popup with its best row; played again
//   replay                 the day played again
//
// The tour needs a fresh data folder, where the gift is due, and it writes its progress there. Two situations
// are set on the session rather than played into, since playing into them takes dozens of days: the day number
// before the advert's day, and the empty purse and stock before the out-of-money prompt. Every screen still
// opens by the game's own rules.
//
// With each picture it looks for what a player should never see: art drawn as the magenta checker of a
// missing picture, and a label that shows a text key instead of its text. problems() lists them.
//
// Each step has a frame limit; a screen that does not show within it ends the tour (failed(), message()).
//
// With idle seconds (--tour-idle, a window only), the tour leaves each still screen alone for that long once it
// is pictured, and prints the CPU time the whole game took meanwhile: what a player's battery pays for a
// screen left open. The first second after the picture is not counted (the picture itself is written then).
// Play, the change into it and the adverts (their countdowns run) move of themselves, so they are not measured.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PointerScript.h"
#include "app/ProgramObserver.h"
#include "platform/core/Math.h"

namespace jb {

class Autoplay;
class GameManager;
class GameObject;
class Scene;

class Tour : public ProgramObserver {
 public:
  static constexpr int kFailedExitCode = 3;

  // Pictures are named <outPrefix><two-digit number>-<screen>.png.
  Tour(Scene& scene, std::string outPrefix, double idleSeconds = 0);
  ~Tour();

  // Before each frame, after the platform's events: moves the tour on and feeds the pointer.
  void BeforeFrame();

  // As the program's observer: the tour's frames asked to be drawn and written, its line for each picture,
  // and at the end its problems and its count; an unfinished or failed tour ends the run with kFailedExitCode.
  void BeforeFrame(Program& program) override;
  void AfterFrame(Program& program) override;
  void OnFinish(Program& program) override;
  // The file this frame should be written to (after it runs), or empty. Valid until the next BeforeFrame.
  const std::string& shotThisFrame() const { return shot_; }
  // The screen the current picture shows ("menu").
  const std::string& shotScreen() const { return shotScreen_; }

  // What is on screen now, in a few words, for the tour's log.
  std::string DescribeScreen() const;

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const std::string& message() const { return message_; }
  // What the pictures show that a player should never see, one line each ("menu: text key shown: menu_play").
  const std::vector<std::string>& problems() const { return problems_; }
  // The screens pictured so far, with their files, in order.
  const std::vector<std::pair<std::string, std::string>>& shots() const { return shots_; }

 private:
  struct Step {
    std::string screen = {};           // the picture's name; empty: no picture
    std::function<bool()> ready = {};  // the screen is showing
    std::function<void()> act = {};    // what the tour does once it is pictured (may be empty)
    int settleFrames = 90;             // ready for this long before the picture (openings run on real time)
    std::function<bool()> moment = {};  // once settled, the picture waits for this too (may be empty)
    int64_t limitFrames = 60 * 60;     // waiting longer ends the tour
    bool still = true;                 // nothing on it moves once it has opened (idle CPU is measured)
    std::string hint = {};             // added to the message when the screen does not show
    // The built-in player plays while this step waits: until the screen shows (it would answer the screen
    // itself), or on through the settling as well.
    enum class Play { No, UntilReady, Throughout } play = Play::No;
  };

  void BuildSteps();
  GameManager* Session() const;
  GameObject* FindShown(const std::string& name) const;
  bool NoPopup() const;
  void PressNamed(const std::string& name);
  void Press(const GameObject& uiObject);
  void Fail(const std::string& why);
  void LookForProblems(const std::string& screen);
  // With idle seconds, true while the pictured screen is still being left alone.
  bool Lingering();

  Scene& scene_;
  std::string outPrefix_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  int64_t waited_ = 0;
  int settled_ = 0;
  int pictures_ = 0;
  bool pictured_ = false;  // the current step's picture is taken; it acts next
  PointerScript script_;
  double idleSeconds_ = 0;
  // The idle stretch of the pictured screen: when it was pictured (wall clock), and the CPU at the stretch's
  // start (negative: not started yet).
  std::chrono::steady_clock::time_point picturedAt_{};
  double idleCpuFrom_ = -1;
  int64_t idleFramesFrom_ = 0, idleDrawnFrom_ = 0;
  std::string idleLine_;  // the figure of the stretch just ended, printed after the frame
  std::unique_ptr<Autoplay> player_;
  std::string shot_, shotScreen_;
  std::vector<std::pair<std::string, std::string>> shots_;
  std::vector<std::string> problems_;
  bool finished_ = false;
  bool failed_ = false;
  std::string message_;
};

}  // namespace jb
