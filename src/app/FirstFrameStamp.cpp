#include "app/FirstFrameStamp.h"

#include <chrono>
#include <cstdio>

#include "app/Program.h"

namespace jb {

void FirstFrameStamp::AfterFrame(Program& program) {
  if (printed_ || !program.frameDrawn()) return;
  printed_ = true;
  // The system clock, not the steady one: the script that compares it started before this process did.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::printf("first_frame: unix_ms=%.3f\n", std::chrono::duration<double, std::milli>(now).count());
  std::fflush(stdout);
}

}  // namespace jb
