// The cost of the frame walk: one update pass over 1,000 active components with an empty Update; and of
// tearing a scene down, which should grow with its object count, not with its square.

#include <benchmark/benchmark.h>

#include <memory>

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

// A scene of N children under one parent, each with a component, as a shop of N offers is: built, then torn
// down; only the teardown is timed.
void BM_SceneTeardown(benchmark::State& state) {
  SteppedClock clock(0);
  Time::Bind(&clock);
  Time::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    GameObject& parent = scene->Create({.name = "Offers"});
    for (int64_t i = 0; i < state.range(0); ++i)
      scene->Create({.name = "Offer", .parent = &parent}).AddComponent<Empty>();
    state.ResumeTiming();
    scene.reset();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneTeardown)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace jb
