#pragma once
// --first-frame-stamp: prints the wall-clock moment the window has shown its first whole frame, as
// "first_frame: unix_ms=<milliseconds since 1970>", so a script that noted the moment it started the game can
// tell how long the start took from outside, the loading of the program's libraries included.

#include "app/ProgramObserver.h"

namespace jb {

class FirstFrameStamp : public ProgramObserver {
 public:
  void AfterFrame(Program& program) override;

 private:
  bool printed_ = false;
};

}  // namespace jb
