#pragma once
// ProgramObserver: what watches a run of the program from outside the game (the built-in player, the tour,
// the day report, the CSV report, the pictures of chosen frames). The program calls each observer at its
// moments, in the order they were added (OnFinish in the reverse order, so the last added speaks first):
//
//   OnStart      once, after set-up: the scene is built and no frame has run
//   BeforeFrame  before each frame, after the platform's events; Program::Stop here ends the run before the
//                frame runs, and the observers after this one are not called
//   AfterFrame   after each frame has run and been counted
//   OnDayEnded   after AfterFrame, on the frame a day has ended and its payout is complete (once a day)
//   OnSitting    with --sittings, after a sitting has ended (the scene torn down and the progress saved, as on
//                a quit), the clock moved on and the scene built again on the same store; no frame has run
//   OnFinish     once, when the run has ended, before the scene is torn down
//
// A frame skipped while the window is in the background is no moment at all.

namespace jb {

class GameManager;
class Program;

class ProgramObserver {
 public:
  virtual ~ProgramObserver() = default;
  virtual void OnStart(Program&) {}
  virtual void BeforeFrame(Program&) {}
  virtual void AfterFrame(Program&) {}
  virtual void OnDayEnded(Program&, const GameManager&) {}
  virtual void OnSitting(Program&) {}
  virtual void OnFinish(Program&) {}
};

}  // namespace jb
