#include "app/Bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BenchScene.h"
#include "app/DayEnd.h"
#include "app/IdleWait.h"
#include "app/Program.h"
#include "app/Options.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/device/Platform.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RawDrawBaseline.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"

namespace jb {
namespace {

using Wall = std::chrono::steady_clock;

double Millis(Wall::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Seconds(Wall::duration d) { return std::chrono::duration<double>(d).count(); }

// Counts the CPU time of the whole process, all threads together, so time spent asleep between
// frames adds nothing; callers subtract two readings.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Sorts its own copy, so the caller's samples keep their order. The index is rounded down: of 600
// samples, q = 0.5 gives 299.5 and picks v[299], and q = 0.99 gives 593.01 and picks v[593].
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// A zero divisor, as when a stop leaves no samples, gives 0 instead of infinity or NaN in the
// printed line.
double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

struct Figures {
  double startupMs = 0, frameP50 = 0, frameP99 = 0, rawP50 = 0, splatRatio = 0, idleCpu = 0, peakRss = 0,
         autoplaySpeed = 0;
};

// 10 s of the menu as a window shows it: the clock follows the wall, frames are paced to the display and drawn
// only when something on screen changed, and the loop sleeps while nothing moves.
void IdleMenu(BenchGame& game, Figures& figures, const volatile std::sig_atomic_t& stop) {
  game.render().SetDrawMode(DrawMode::WhenChanged);
  const int64_t drawnBefore = game.render().framesDrawn();
  const double cpu0 = CpuSeconds();
  const Wall::time_point start = Wall::now();
  Wall::time_point last = start;
  IdleWait idle;
  int64_t frames = 0;
  while (!stop && Wall::now() - start < std::chrono::seconds(10)) {
    const Wall::time_point now = Wall::now();
    game.clock().Advance(Seconds(now - last));
    last = now;
    Platform::PollEvents(game.scene());
    const int64_t drawn = game.render().framesDrawn();
    game.scene().Frame();
    WaitAfterFrame(idle.AfterFrame(game.scene(), game.render().framesDrawn() > drawn));
    ++frames;
  }
  figures.idleCpu = CpuSeconds() - cpu0;
  std::printf("  idle menu: %lld frames in %.1f s, %lld of them drawn, %.3f s of CPU\n",
              static_cast<long long>(frames), Seconds(Wall::now() - start),
              static_cast<long long>(game.render().framesDrawn() - drawnBefore), figures.idleCpu);
}

// The busy play frame, with its splats and without them in turn, and each frame with splats made again by raw
// SDL from its recorded draw list.
void BusyFrames(Figures& figures, const volatile std::sig_atomic_t& stop) {
  BusyPlayScene busy;
  RecordedDraws draws;
  constexpr int kWarmUp = 30, kPairs = 600;
  std::vector<double> with, without, raw;
  for (int k = 0; k < kWarmUp; ++k) busy.Frame();
  // Even passes run without splats and odd ones with them, 600 of each in 1200 passes. Taking
  // turns spreads any drift in machine speed or in the moving fruit over both sets, which keeps
  // their ratio fair.
  for (int k = 0; k < 2 * kPairs && !stop; ++k) {
    const bool splats = k % 2 == 1;
    busy.splats().SetEnabled(splats);  // a manager that is off draws nothing: the frame with no splats
    busy.render().SetRecorder(splats ? &draws : nullptr);
    const Wall::time_point t0 = Wall::now();
    busy.Frame();
    const Wall::time_point t1 = Wall::now();
    (splats ? with : without).push_back(Millis(t1 - t0));
    if (splats) {
      // The recorder comes off before the replay, which is timed by itself; with and raw gain one
      // sample each per splat frame, so their medians cover the same frames.
      busy.render().SetRecorder(nullptr);
      const Wall::time_point r0 = Wall::now();
      RawDrawBaseline::Replay(draws);
      raw.push_back(Millis(Wall::now() - r0));
    }
  }
  figures.frameP50 = Quantile(with, 0.5);
  figures.frameP99 = Quantile(with, 0.99);
  figures.rawP50 = Quantile(raw, 0.5);
  figures.splatRatio = Ratio(figures.frameP50, Quantile(without, 0.5));
  std::printf("  busy play frame: %zu splats, %zu draw calls; %.3f ms with splats, %.3f ms without, raw SDL %.3f ms\n",
              busy.splats().splats().size(), draws.ops.size(), figures.frameP50, Quantile(without, 0.5),
              figures.rawP50);
}

// 30 days played by the built-in player, drawing only the frames asked for, against the wall clock.
bool Autoplayed(BenchGame& game, Figures& figures, const volatile std::sig_atomic_t& stop) {
  constexpr int64_t kDays = 30;
  game.render().SetDrawMode(DrawMode::OnRequest);
  Autoplay player(game.scene());
  DayEnd dayEnd;
  int64_t daysEnded = 0;
  const Wall::time_point start = Wall::now();
  int64_t frames = 0;
  bool ok = true;
  while (!stop && daysEnded < kDays) {
    game.clock().Advance(1.0 / 60.0);
    Platform::PollEvents(game.scene());
    player.BeforeFrame();
    if (player.stalled()) {
      std::fprintf(stderr, "juicebar: bench: %s\n", player.stallMessage().c_str());
      ok = false;
      break;
    }
    game.scene().Frame();
    ++frames;
    if (dayEnd.AfterFrame(game.scene())) ++daysEnded;
  }
  const double wall = Seconds(Wall::now() - start);
  const double played = static_cast<double>(frames) / 60.0;
  figures.autoplaySpeed = Ratio(played, wall);
  std::printf("  autoplay: %lld days, %.0f s of play in %.2f s\n", static_cast<long long>(daysEnded), played, wall);
  return ok && daysEnded >= kDays;
}

}  // namespace

int RunBench(const ProgramOptions& options, Wall::time_point programStart, const volatile std::sig_atomic_t& stop) {
  Figures figures;
  std::string error;
  const std::shared_ptr<GameAssets> assets = LoadGameAssets(error);
  if (!assets) {
    std::fprintf(stderr, "juicebar: %s\n", error.c_str());
    return 2;
  }
  if (!Platform::Start({.headless = true, .width = 540, .height = 960})) {
    std::fprintf(stderr, "juicebar: %s\n", Platform::error().c_str());
    return 1;
  }
  // The art cache of the data folder a start of the game would use, so that the start-up is a returning
  // player's from the second run on, as in a window.
  RasterCache::SetFolder(ArtCacheFolder(options.dataDir.empty() ? KeyValueStore::DefaultFolder() : options.dataDir));
  int exitCode = 0;
  {
    BenchGame menu(assets);
    // Drawn as a window draws: what the menu's backdrop covers is left out.
    menu.render().SetDrawMode(DrawMode::WhenChanged);
    menu.clock().Advance(1.0 / 60.0);
    Platform::PollEvents(menu.scene());
    menu.scene().Frame();  // every frame drawn: the first one ends the start-up
    figures.startupMs = Millis(Wall::now() - programStart);
    if (menu.render().framesDrawn() != 1) {
      std::fprintf(stderr, "juicebar: bench: the menu's first frame was not drawn\n");
      exitCode = 1;
    }
    IdleMenu(menu, figures, stop);
  }
  BusyFrames(figures, stop);
  {
    BenchGame played(assets);
    if (!Autoplayed(played, figures, stop)) {
      std::fprintf(stderr, "juicebar: bench: 30 days of autoplay did not finish\n");
      exitCode = 1;
    }
  }
  figures.peakRss = PeakRssMb();
  Platform::Stop();
  RasterCache::SetFolder("");
  std::printf(
      "bench: startup_ms=%.1f frame_p50_ms=%.3f frame_p99_ms=%.3f raw_sdl_p50_ms=%.3f overhead_ratio=%.3f "
      "splat_ratio=%.3f jitter_ratio=%.3f idle_cpu_s=%.3f peak_rss_mb=%.1f autoplay_speed=%.0f\n",
      figures.startupMs, figures.frameP50, figures.frameP99, figures.rawP50, Ratio(figures.frameP50, figures.rawP50),
      figures.splatRatio, Ratio(figures.frameP99, figures.frameP50), figures.idleCpu, figures.peakRss,
      figures.autoplaySpeed);
  return exitCode;
}

}  // namespace jb
