#pragma once
// IdleWait: lets a window sleep while nothing on it moves, instead of running the frame loop at the display's
// rate. After a few frames in a row with nothing new drawn, no animator moving and no routine due, the frame
// loop sleeps until the next routine's moment or the moment a component asked to be run at
// (Scene::WakeWithin: an order's start delay, a sound's random pause), at most maximumSleep, and any input or
// window event wakes it at once. Frames that draw, or follow one that drew, are paced to the display as before.
//
// What it cannot see: a component that counts time in its own Update without asking goes on at most
// maximumSleep late.
// Program::Tick and the bench's idle menu call it after each window frame; headless runs never do.

namespace jb {

class Scene;

class IdleWait {
 public:
  static constexpr double maximumSleep = 0.25;  // seconds; below the clock's longest frame (1/3 s)
  static constexpr int quietFramesBeforeSleep = 3;

  // After a window frame: `drawn`, whether it drew. The seconds to sleep now, 0 for a frame paced as usual.
  double AfterFrame(const Scene& scene, bool drawn);

 private:
  int quietFrames_ = 0;
};

// Sleeps `seconds` (from IdleWait) until an event comes, or paces the frame to the display when 0.
void WaitAfterFrame(double seconds);

}  // namespace jb
