// The cost of the frame walk: one update pass over 1,000 active components with an empty Update.

#include <benchmark/benchmark.h>

#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace jb {
namespace {

class Empty : public ComponentOf<Empty> {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameOver1000Components(benchmark::State& state) {
  SteppedClock clock(0);
  Time::Bind(&clock);
  Time::Reset();
  {
    Scene scene;
    for (int i = 0; i < 1000; ++i) scene.Create({.name = "Obj"}).AddComponent<Empty>();
    clock.Advance(1.0 / 60);
    scene.Frame();  // Start runs here
    for (auto _ : state) {
      clock.Advance(1.0 / 60);
      scene.Frame();
    }
  }
  Time::Bind(nullptr);
}
BENCHMARK(BM_FrameOver1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jb
