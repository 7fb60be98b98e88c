// Whole frames of the juice bar's size through the software renderer at 540 x 960.
//
//   - The engine frame: 200 sprites (100 of them thrown physics bodies), 30 interface labels. The update (input,
//     fixed steps with physics, components, animators) and the render are timed apart; the render is also
//     compared with raw SDL copying the same 200 sprites at the same places (with and without the labels).
//   - The play frame: the background, 60 fruit and pieces in flight (sprites with bodies) and 20,000 splats
//     painted, against the same frame with no splats, frame by frame in turn so both see the same load; and a
//     sweep of the splat count, five runs at each, with the worst count and the cost of painting a new splat.
//   - Fruit and sprites are spread over the screen from the game's one generator, as thrown fruit are.
//
// Figures are medians and 99th percentiles in milliseconds, as counters of each benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/BenchScene.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RawDrawBaseline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace jb {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

std::string WriteSvg(const std::string& name, const std::string& body, int w, int h) {
  const auto path = std::filesystem::temp_directory_path() / ("juicebar-bench-" + name + ".svg");
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
                      << "' viewBox='0 0 " << w << " " << h << "'>" << body << "</svg>";
  return path.string();
}
std::string FruitSvg() {
  return WriteSvg("fruit", "<circle cx='48' cy='50' r='42' fill='#f08a1c'/>"
                           "<path d='M48 8 q14 -8 24 -2 q-12 8 -24 2' fill='#3a9a3a'/>", 96, 96);
}
std::string BackgroundSvg() {
  return WriteSvg("background", "<rect width='1080' height='1920' fill='#f3e3c3'/>"
                                "<rect y='1300' width='1080' height='620' fill='#c9a27a'/>", 1080, 1920);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double P99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// ---- the engine frame ------------------------------------------------------------------------------------

constexpr int kSprites = 200, kBodies = 100, kLabels = 30;

struct EngineWorld : BenchStage {
  std::vector<GameObject*> sprites;
  Texture fruit;
  explicit EngineWorld(bool withLabels) {
    const Sprite sprite = Sprite::Load(FruitSvg());
    fruit = sprite.texture;
    for (int i = 0; i < kSprites; ++i) sprites.push_back(&Fruit(sprite, i < kBodies));
    if (withLabels) {
      GameObject& canvas = scene().Create({.name = "CanvasUI"});
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>();
      for (int i = 0; i < kLabels; ++i) {
        GameObject& o = scene().Create({.name = "Label", .parent = &canvas});
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = {-340.0f + 340.0f * static_cast<float>(i % 3), -800.0f + 170.0f * static_cast<float>(i / 3)};
        rt.sizeDelta = {320, 60};
        o.AddComponent<TextLabel>().text = "Orange x" + std::to_string(i + 1);
      }
    }
    scene().Build();
    render().SetDrawMode(DrawMode::OnRequest);  // the update is timed without the render
    Frame();
    render().DrawFrame();  // rasterise and lay out once, as the game's first frame does
  }
  // Where raw SDL copies each sprite: the output rectangle our renderer computes for it.
  void RawRects(std::vector<Rect>& rects, std::vector<float>& turns) const {
    rects.clear();
    turns.clear();
    const Camera* camera = Camera::main();
    const Letterbox box = Display::letterbox();
    for (const GameObject* o : sprites) {
      const Vector3 at = camera->WorldToScreenPoint(o->transform.position());
      const Vector2 out = box.LogicalToOutput(at.xy());
      rects.push_back({out.x - 24, out.y - 24, 48, 48});
      turns.push_back(-o->transform.localEulerAngles.z);
    }
  }
};

void EngineFrame(benchmark::State& state, bool withLabels) {
  EngineWorld world(withLabels);
  std::vector<double> update, render, raw;
  std::vector<Rect> rects;
  std::vector<float> turns;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame();
    const auto t1 = std::chrono::steady_clock::now();
    world.render().DrawFrame();
    const auto t2 = std::chrono::steady_clock::now();
    state.PauseTiming();
    world.RawRects(rects, turns);
    state.ResumeTiming();
    const auto t3 = std::chrono::steady_clock::now();
    RawDrawBaseline::DrawFrame(world.fruit, rects, turns);
    const auto t4 = std::chrono::steady_clock::now();
    update.push_back(Ms(t1 - t0).count());
    render.push_back(Ms(t2 - t1).count());
    raw.push_back(Ms(t4 - t3).count());
  }
  state.counters["update_median_ms"] = Median(update);
  state.counters["update_p99_ms"] = P99(update);
  state.counters["render_median_ms"] = Median(render);
  state.counters["render_p99_ms"] = P99(render);
  state.counters["raw_median_ms"] = Median(raw);
  state.counters["render_over_raw"] = Median(raw) > 0 ? Median(render) / Median(raw) : 0;
}

// 200 sprites, 100 bodies and 30 labels: update and render apart, and our render over raw SDL's sprites.
void BM_EngineFrame_200Sprites100Bodies30Labels(benchmark::State& state) { EngineFrame(state, true); }
BENCHMARK(BM_EngineFrame_200Sprites100Bodies30Labels)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The same without the labels: our sprites against raw SDL's alone.
void BM_EngineFrame_200Sprites100Bodies(benchmark::State& state) { EngineFrame(state, false); }
BENCHMARK(BM_EngineFrame_200Sprites100Bodies)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// ---- the play frame ----------------------------------------------------------------------------------------

constexpr int kInFlight = 60;

// The play frame of the shared bench scenes, with this file's art and without the interface.
struct PlayWorld : BusyPlayScene {
  explicit PlayWorld(int splatCount)
      : BusyPlayScene({.inFlight = kInFlight,
                       .splats = splatCount,
                       .interface = false,
                       .fruitArt = FruitSvg(),
                       .pieceArt = FruitSvg(),
                       .backgroundArt = BackgroundSvg()}) {}
};

// The frame with 20,000 splats painted against the same frame with none, in turn.
void BM_PlayFrame_60InFlight_20000Splats(benchmark::State& state) {
  PlayWorld world(static_cast<int>(state.range(0)));
  std::vector<double> with, without;
  bool showSplats = false;
  for (auto _ : state) {
    world.splats().SetEnabled(showSplats);  // a manager that is off draws nothing: the frame with no splats
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame();
    (showSplats ? with : without).push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    showSplats = !showSplats;
  }
  state.counters["splats"] = static_cast<double>(world.splats().splats().size());
  state.counters["frame_painting_all_ms"] = world.paintMs();
  state.counters["splats_median_ms"] = Median(with);
  state.counters["splats_p99_ms"] = P99(with);
  state.counters["none_median_ms"] = Median(without);
  state.counters["none_p99_ms"] = P99(without);
  state.counters["splats_over_none"] = Median(without) > 0 ? Median(with) / Median(without) : 0;
}
BENCHMARK(BM_PlayFrame_60InFlight_20000Splats)->Arg(20000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The splats' cost over their count: at each count, five fresh worlds, each timing frames with and without the
// splats in turn; the ratio at a count is the median of the five runs' ratios of medians. Prints the table and
// reports the worst count; the cost of painting a new splat (once, into the layer) and what a frame that paints
// one new burst (a cut) costs over one that paints nothing are figures of their own.
void BM_PlayFrame_SplatSweep(benchmark::State& state) {
  const int counts[] = {500, 1000, 2000, 3000, 4000, 5000, 10000, 20000};
  constexpr int kRuns = 5, kFramePairs = 150, kBurstFrames = 20;
  double worst = 0, worstAt = 0;
  std::vector<double> paintUs, burstMs;
  for (auto _ : state) {
    std::printf("%8s %12s %12s %10s %16s %16s\n", "splats", "with_ms", "none_ms", "ratio", "paint_us/splat",
                "new_burst_+ms");
    for (int count : counts) {
      std::vector<double> ratios, withMs, noneMs, paint, burstExtra;
      for (int run = 0; run < kRuns; ++run) {
        PlayWorld world(count);
        paint.push_back(world.paintMs() * 1000.0 / static_cast<double>(world.splats().splats().size()));
        std::vector<double> with, without;
        for (int k = 0; k < 2 * kFramePairs; ++k) {
          const bool showSplats = k % 2 == 1;
          world.splats().SetEnabled(showSplats);
          const auto t0 = std::chrono::steady_clock::now();
          world.Frame();
          (showSplats ? with : without).push_back(Ms(std::chrono::steady_clock::now() - t0).count());
        }
        withMs.push_back(Median(with));
        noneMs.push_back(Median(without));
        ratios.push_back(Median(with) / Median(without));
        // Frames that each paint one new burst, as a cut does, against the frames that paint nothing.
        std::vector<double> cut;
        world.splats().SetEnabled(true);
        for (int k = 0; k < kBurstFrames; ++k) {
          world.splats().Spawn(Vector3{Random::Range(-4.0f, 4.0f), Random::Range(-8.0f, 8.0f), 0}, Color{0.9f, 0.4f, 0.1f, 1});
          const auto t0 = std::chrono::steady_clock::now();
          world.Frame();
          cut.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
        }
        burstExtra.push_back(Median(cut) - Median(with));
      }
      const double ratio = Median(ratios);
      paintUs.push_back(Median(paint));
      std::printf("%8d %12.3f %12.3f %10.3f %16.1f %16.3f\n", count, Median(withMs), Median(noneMs), ratio,
                  Median(paint), Median(burstExtra));
      burstMs.push_back(Median(burstExtra));
      state.counters["ratio_" + std::to_string(count)] = ratio;
      if (ratio > worst) worst = ratio, worstAt = count;
    }
  }
  state.counters["worst_ratio"] = worst;
  state.counters["worst_at_splats"] = worstAt;
  state.counters["paint_us_per_splat"] = Median(paintUs);
  state.counters["new_burst_extra_ms"] = Median(burstMs);
}
BENCHMARK(BM_PlayFrame_SplatSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jb
