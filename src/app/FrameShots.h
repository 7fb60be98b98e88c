#pragma once
// --screenshot-at FRAME:FILE: the pictures of chosen frames (counted from 1), written after each has run. A
// chosen frame the run never reached is a picture missing, not a success: the run then ends with 1.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramObserver.h"

namespace jb {

class FrameShots : public ProgramObserver {
 public:
  explicit FrameShots(const std::vector<std::pair<int64_t, std::string>>& shots);

  void BeforeFrame(Program& program) override;
  void AfterFrame(Program& program) override;
  void OnFinish(Program& program) override;

 private:
  std::multimap<int64_t, std::string> due_;  // frame -> files still to write
};

}  // namespace jb
