// Frames that paint new splats, as the play paints them, through the software renderer at 540 x 960.
//
//   - The busy play frame (fruit in flight, 15,000 splats on the wall, the interface of a day) while cuts keep
//     coming at the game's rate: a cut every 20 to 50 frames, each painting two bursts (one per piece), now
//     and then two cuts in one frame. The median and 99th percentile of every frame, their ratio, and the frames
//     that painted apart. The wall holds fewer than the record's bound, so that no splat spawned here is
//     trimmed from the record and each one can be checked as painted once.
//   - The game itself played by the built-in player with every frame drawn: the real play, with its cuts,
//     splats, customers and popups. Median, 99th percentile and their ratio over 6,000 frames: of every frame,
//     of the frames of play with no popup open (play_), and of the frames that painted a cut's splats (cut_).
//     A popup's frame costs more than a frame of play throughout (its panel covers the screen), so the figures
//     of every frame depend on how much of the run the player spends in popups.
//
// Figures are in milliseconds, as counters of each benchmark. The splats' share of a frame (how the frame's
// cost grows with the count of splats on the wall) is bench_frame's sweep.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BenchScene.h"
#include "app/Program.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/device/Platform.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void Report(benchmark::State& state, const char* prefix, const std::vector<double>& frames) {
  const double median = Quantile(frames, 0.5), p99 = Quantile(frames, 0.99);
  state.counters[std::string(prefix) + "median_ms"] = median;
  state.counters[std::string(prefix) + "p99_ms"] = p99;
  state.counters[std::string(prefix) + "p99_over_median"] = median > 0 ? p99 / median : 0;
}

// The busy play frame with cuts at the game's rate. Every frame is timed; the frames in which a cut's bursts
// were spawned are also reported on their own.
void BM_PlayFrame_BurstsAtGameRate(benchmark::State& state) {
  BusyPlayScene world({.splats = 15000});  // painted already, the interface on
  std::minstd_rand rng(11);
  std::uniform_int_distribution<int> gap(20, 50), doubleCut(0, 9);
  // Inside the layer with the farthest droplet, so that every splat spawned is one to paint.
  std::uniform_real_distribution<float> x(-3.5f, 3.5f), y(-7.5f, 7.5f), c(0.2f, 1);
  const int64_t paintedBefore = world.splats().layerPaintCount();
  const size_t onTheWall = world.splats().splats().size();
  size_t spawned = onTheWall;
  int untilCut = gap(rng);
  std::vector<double> all, cutFrames;
  for (auto _ : state) {
    const bool cut = --untilCut <= 0;
    if (cut) {
      untilCut = gap(rng);
      const int cuts = doubleCut(rng) == 0 ? 2 : 1;
      for (int k = 0; k < cuts; ++k) {
        const float cx = x(rng), cy = y(rng);
        const Color colour{c(rng), c(rng), c(rng), 1};
        const size_t before = world.splats().splats().size();
        world.splats().Spawn({cx - 0.3f, cy, 0}, colour);  // the two pieces of one cut
        world.splats().Spawn({cx + 0.3f, cy, 0}, colour);
        spawned += world.splats().splats().size() >= before ? world.splats().splats().size() - before : 0;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame();
    const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
    all.push_back(ms);
    if (cut) cutFrames.push_back(ms);
  }
  // Let whatever is still waiting be painted, then check that every splat spawned was painted exactly once.
  for (int k = 0; k < 10; ++k) world.Frame();
  const int64_t painted = world.splats().layerPaintCount() - paintedBefore;
  const int64_t spawnedHere = static_cast<int64_t>(spawned - onTheWall);
  if (painted != spawnedHere)
    state.SkipWithError(("painted " + std::to_string(painted) + " splats of " + std::to_string(spawnedHere)).c_str());
  Report(state, "", all);
  Report(state, "cut_", cutFrames);
  state.counters["cuts"] = static_cast<double>(cutFrames.size());
  state.counters["splats_painted"] = static_cast<double>(painted);
}
BENCHMARK(BM_PlayFrame_BurstsAtGameRate)->Unit(benchmark::kMillisecond)->Iterations(6000);

// The game as the built-in player plays it from a new game, every frame drawn.
void BM_RealPlay_Autoplay6000Frames(benchmark::State& state) {
  std::string error;
  const std::shared_ptr<GameAssets> assets = LoadGameAssets(error);
  if (!assets) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!Platform::Start({.headless = true, .width = 540, .height = 960})) {
    state.SkipWithError(Platform::error().c_str());
    return;
  }
  std::vector<double> frames, playFrames, burstFrames;
  int64_t bursts = 0;
  for (auto _ : state) {
    BenchGame game(assets);
    game.render().SetDrawMode(DrawMode::EveryFrame);
    Autoplay player(game.scene());
    const SplatManager* splats = game.scene().FindObjectOfType<SplatManager>();
    const int burstsBefore = splats ? splats->burstCount() : 0;
    for (int k = 0; k < 6000 && !player.stalled(); ++k) {
      game.clock().Advance(1.0 / 60.0);
      Platform::PollEvents(game.scene());
      player.BeforeFrame();
      const int burstsNow = splats ? splats->burstCount() : 0;
      const auto t0 = std::chrono::steady_clock::now();
      game.scene().Frame();
      const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
      frames.push_back(ms);
      // The play itself, with no popup over it: what the player cuts on.
      if (player.DescribeScreen().starts_with("order ")) playFrames.push_back(ms);
      // A cut spawns its bursts in the update, and the same frame paints them.
      if (splats && splats->burstCount() != burstsNow) burstFrames.push_back(ms);
    }
    bursts += splats ? splats->burstCount() - burstsBefore : 0;
  }
  Platform::Stop();
  Report(state, "", frames);
  Report(state, "play_", playFrames);
  Report(state, "cut_", burstFrames);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["bursts"] = static_cast<double>(bursts);
}
BENCHMARK(BM_RealPlay_Autoplay6000Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace jb
