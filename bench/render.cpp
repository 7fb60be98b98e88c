// A frame of the juice bar's size through the software renderer at 540 x 960: 200 fruit-sized sprites (48 output
// pixels) and 30 text labels, against raw SDL copying the same sprites. Reports the median and 99th percentile
// milliseconds of a frame, and ours over raw for the sprites alone, turned and upright, with the overhead in
// milliseconds (sorting, transforms, texture look-ups and the letterbox).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RawDrawBaseline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace jb {
namespace {

constexpr int kSprites = 200, kLabels = 30;

std::string FruitSvg() {
  const auto path = std::filesystem::temp_directory_path() / "juicebar-bench-fruit.svg";
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>"
                         "<circle cx='48' cy='50' r='42' fill='#f08a1c'/>"
                         "<path d='M48 8 q14 -8 24 -2 q-12 8 -24 2' fill='#3a9a3a'/></svg>";
  return path.string();
}

// Where sprite i sits: a grid over the screen. Turned, each is slightly rotated, as fruit in flight are; SDL's
// software rotation then dominates both sides. Upright, the copies are plain and our own overhead shows.
Vector2 WorldSpot(int i) { return {-5.0f + 0.5f * static_cast<float>(i % 20), -8.5f + 1.7f * static_cast<float>(i / 20)}; }
float Turn(int i, bool turned) { return turned ? static_cast<float>((i * 37) % 360) : 0.0f; }

struct Stats {
  std::vector<double> ms;
  void Report(benchmark::State& state) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
};

struct World {
  SteppedClock clock;
  std::unique_ptr<Scene> scene;
  std::vector<TextRenderer> labels;
  World(bool withLabels, bool turned = true) {
    std::string error;
    Display::OpenOffscreen(540, 960, error);
    Time::Bind(&clock);
    Time::Reset();
    scene = std::make_unique<Scene>();
    scene->Create({.name = "Main Camera"}).AddComponent<Camera>();
    const Sprite fruit = Sprite::Load(FruitSvg());
    for (int i = 0; i < kSprites; ++i) {
      const Vector2 at = WorldSpot(i);
      auto& r = scene->Create({.name = "Fruit", .position = at, .eulerAngles = {0, 0, Turn(i, turned)}})
                    .AddComponent<SpriteRenderer>(fruit);
      r.sortingOrder = i % 5;
    }
    scene->Build();
    RenderSystem& render = scene->System<RenderSystem>();
    if (withLabels) {
      labels.resize(kLabels);
      render.AddOverlay(0, [this, &render] {
        for (int i = 0; i < kLabels; ++i)
          labels[static_cast<size_t>(i)].Draw(render, "Orange x" + std::to_string(i + 1),
                                               {.size = 40, .rich = false},
                                               {40.0f + 340.0f * static_cast<float>(i % 3),
                                                100.0f + 170.0f * static_cast<float>(i / 3), 320, 60});
      });
    }
    render.DrawFrame();  // rasterise and lay out once, as the game's first frame does
  }
  ~World() {
    scene.reset();
    Time::Bind(nullptr);
    Texture::ClearCache();
    TextRenderer::ReleaseFonts();
    Display::Close();
  }
};

template <class F> void Timed(benchmark::State& state, Stats& stats, F&& frame) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    stats.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  stats.Report(state);
}

void BM_RenderFrame_SpritesAndLabels(benchmark::State& state) {
  World world(true);
  RenderSystem& render = world.scene->System<RenderSystem>();
  Stats stats;
  Timed(state, stats, [&] { render.DrawFrame(); });
}
BENCHMARK(BM_RenderFrame_SpritesAndLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderFrame_Sprites(benchmark::State& state) {
  World world(false);
  RenderSystem& render = world.scene->System<RenderSystem>();
  Stats stats;
  Timed(state, stats, [&] { render.DrawFrame(); });
}
BENCHMARK(BM_RenderFrame_Sprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Ours and raw SDL frame by frame in turn, so both see the same machine load; the ratio is of the medians and
// the overhead is their difference. Argument 1: every sprite turned; 0: every sprite upright.
void BM_OursOverRawSdl_Sprites(benchmark::State& state) {
  const bool turned = state.range(0) != 0;
  World world(false, turned);
  RenderSystem& render = world.scene->System<RenderSystem>();
  const Texture fruit = Texture::Load(FruitSvg());
  // The same rectangles our renderer computes: world units of 50 output pixels, from the centre of the screen.
  std::vector<Rect> rects;
  std::vector<float> turns;
  for (int i = 0; i < kSprites; ++i) {
    const Vector2 at = WorldSpot(i);
    rects.push_back({270 + at.x * 50 - 24, 480 - at.y * 50 - 24, 48, 48});
    turns.push_back(-Turn(i, turned));
  }
  std::vector<double> ours, raw;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    render.DrawFrame();
    const auto t1 = std::chrono::steady_clock::now();
    RawDrawBaseline::DrawFrame(fruit, rects, turns);
    const auto t2 = std::chrono::steady_clock::now();
    ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    raw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::sort(ours.begin(), ours.end());
  std::sort(raw.begin(), raw.end());
  if (ours.empty()) return;
  const double oursMedian = ours[ours.size() / 2], rawMedian = raw[raw.size() / 2];
  state.counters["ours_median_ms"] = oursMedian;
  state.counters["raw_median_ms"] = rawMedian;
  state.counters["raw_p99_ms"] = raw[std::min(raw.size() - 1, raw.size() * 99 / 100)];
  state.counters["overhead_ms"] = oursMedian - rawMedian;
  state.counters["ours_over_raw"] = oursMedian / rawMedian;
}
BENCHMARK(BM_OursOverRawSdl_Sprites)->ArgName("turned")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace
}  // namespace jb
