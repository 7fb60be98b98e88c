#include "app/FrameShots.h"

#include <cstdio>

#include "app/Program.h"
#include "platform/render/RenderSystem.h"

namespace jb {

FrameShots::FrameShots(const std::vector<std::pair<int64_t, std::string>>& shots) {
  for (const auto& [frame, file] : shots) due_.emplace(frame, file);
}

void FrameShots::BeforeFrame(Program& program) {
  if (due_.contains(program.frames() + 1)) program.render().RequestFrame();
}

void FrameShots::AfterFrame(Program& program) {
  for (auto [at, end] = due_.equal_range(program.frames()); at != end; ++at) program.SaveScreenshot(at->second);
  due_.erase(program.frames());
}

void FrameShots::OnFinish(Program& program) {
  for (const auto& [frame, file] : due_) {
    std::fprintf(stderr, "juicebar: --screenshot-at %lld:%s: the run ended after %lld frames; not written\n",
                 static_cast<long long>(frame), file.c_str(), static_cast<long long>(program.frames()));
    program.Fail(1);
  }
}

}  // namespace jb
