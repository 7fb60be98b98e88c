#include "app/Program.h"
#include "session/StoredMoment.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/DayCsv.h"
#include "app/Options.h"
#include "app/Tour.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Platform.h"
#include "platform/device/Resources.h"
#include "platform/device/SuspendableClock.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/kits/analytics/FileAnalyticsSink.h"
#include "platform/kits/analytics/NullAnalyticsSink.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/KeyValueStore.h"
#include "content/ContentLoader.h"
#include "localisation/I18n.h"
#include "scene/DemoScene.h"
#include "scene/GameScene.h"

namespace jb {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int) { gStopSignal = 1; }

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// A window run with no display to show it in: SDL would fall back to its offscreen driver and the game would
// run unseen. A video driver chosen by hand (SDL_VIDEODRIVER, e.g. KMSDRM on a console) is left to SDL.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<GameAssets> LoadGameAssets(std::string& error) {
  ContentResult loaded = ContentLoader().Load();
  if (!loaded) {
    error = loaded.error;
    return nullptr;
  }
  auto assets = std::make_shared<GameAssets>();
  assets->content = std::move(loaded.content);
  assets->sounds = SoundLibrary(assets->content->sounds);
  return assets;
}

int RunProgram(int argc, char** argv) {
  const auto programStart = std::chrono::steady_clock::now();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "juicebar: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  const ProgramOptions& options = parsed.options;
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  Log::SetLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
  InstallSignalHandlers();

  const uint64_t seed = options.seed ? *options.seed : static_cast<uint64_t>(SteppedClock::SystemUnixNow() * 1000.0);
  Random::InitState(seed);
  std::unique_ptr<Clock> clock;
  SteppedClock* stepped = nullptr;
  SystemClock systemClock;
  SuspendableClock* windowClock = nullptr;  // stops while the window is in the background
  if (options.headless) {
    auto s = std::make_unique<SteppedClock>();
    stepped = s.get();
    clock = std::move(s);
  } else {
    auto w = std::make_unique<SuspendableClock>(systemClock);
    windowClock = w.get();
    clock = std::move(w);
  }
  Time::Bind(clock.get());
  Time::Reset();
  moment::CapAtSystemClock() = options.headless;

  if (!options.assetDir.empty()) Resources::SetAssetRoot(options.assetDir);

  // A language chosen on the command line is shown for this run only; the stored choice stays as it was.
  if (!options.language.empty()) {
    if (!Resources::LoadText("I18n/" + options.language)) {
      std::fprintf(stderr, "juicebar: --language %s: the assets have no texts for it (I18n/%s.txt)\n",
                   options.language.c_str(), options.language.c_str());
      return 2;
    }
    I18n::LoadLanguage(options.language);
  }

  if (options.bench) {
    const int code = RunBench(options, programStart, gStopSignal);
    Time::Bind(nullptr);
    return code;
  }

  // The content is read and checked before anything opens: a broken file stops the game here, whole.
  std::shared_ptr<GameAssets> assets;
  if (options.scene == "game") {
    std::string error;
    assets = LoadGameAssets(error);
    if (!assets) {
      std::fprintf(stderr, "juicebar: %s\n", error.c_str());
      return 2;
    }
  }

  if (!options.headless && !HasDisplay()) {
    std::fprintf(stderr,
                 "juicebar: no display found (DISPLAY is not set); run with --headless to play without a window\n");
    return 1;
  }
  if (!Platform::Start({.headless = options.headless,
                        .fullscreen = options.fullscreen,
                        .width = options.width,
                        .height = options.height})) {
    std::fprintf(stderr, "juicebar: %s\n", Platform::error().c_str());
    return 1;
  }

  const std::string dataDir = options.dataDir.empty() ? KeyValueStore::DefaultFolder() : options.dataDir;
  // Held until the program returns: a second game on the folder would save over this one's progress.
  const FolderLock folderLock = dataDir.empty() ? FolderLock() : FolderLock(dataDir);
  if (folderLock.inUse()) {
    std::fprintf(stderr, "juicebar: the data folder '%s' is in use by another juicebar; close that one first\n",
                 dataDir.c_str());
    Platform::Stop();
    Time::Bind(nullptr);
    return 2;
  }
  std::unique_ptr<KeyValueStore> store =
      dataDir.empty() ? KeyValueStore::InMemory() : KeyValueStore::Open(dataDir);
  Prefs::Bind(store.get());
  // Test adverts drawn by the game itself and analytics kept in the data folder: nothing leaves the machine.
  LocalAdNetwork adNetwork;
  std::unique_ptr<AnalyticsSink> analytics = dataDir.empty() ? std::unique_ptr<AnalyticsSink>(new NullAnalyticsSink)
                                                             : std::make_unique<FileAnalyticsSink>(dataDir);
  if (assets) assets->services = {.ads = &adNetwork, .analytics = analytics.get()};

  int exitCode = 0;
  {
    Scene scene(assets ? GameSceneBuilder(assets) : DemoSceneBuilder());
    RenderSystem& render = scene.System<RenderSystem>();
    // A headless run draws only the frames it keeps: the last one, for the screenshot.
    if (options.headless) render.SetDrawMode(DrawMode::OnRequest);
    // A window draws only what changed, and paces its frames to the display (see the loop's end).
    if (!options.headless) render.SetDrawMode(DrawMode::WhenChanged);
    scene.Build();
    int64_t frames = 0;
    bool lastFrameDrawn = false;
    std::unique_ptr<Autoplay> player = options.autoplay ? std::make_unique<Autoplay>(scene) : nullptr;
    // The player's mistakes follow the run's seed, from a generator of their own.
    if (player) player->SetSkill(AutoplaySkill(options.skill, seed));
    std::unique_ptr<Tour> tour = options.tour ? std::make_unique<Tour>(scene, options.tourOut) : nullptr;
    // --screenshot-at: the files to write after each chosen frame (counted from 1).
    std::multimap<int64_t, std::string> shotsAt;
    for (const auto& [frame, file] : options.screenshotsAt) shotsAt.emplace(frame, file);
    auto saveShot = [&](const std::string& file) {
      if (render.SaveScreenshot(file)) return;
      std::fprintf(stderr, "juicebar: could not write the screenshot %s (see the message above)\n", file.c_str());
      exitCode = 1;
    };
    std::unique_ptr<DayReport> report =
        options.autoplay || options.days > 0 ? std::make_unique<DayReport>(options.days, stdout, options.traceSaves) : nullptr;
    // --report: the seed is the one every draw was fixed with, or none (0) for an unseeded run.
    std::unique_ptr<DayCsv> csv;
    if (!options.report.empty()) {
      csv = std::make_unique<DayCsv>(options.report, options.seed.value_or(0), options.skill);
      if (!csv->ok()) {
        std::fprintf(stderr, "juicebar: %s\n", csv->error().c_str());
        exitCode = 1;
        csv.reset();
      }
    }
    while (!gStopSignal && !Platform::quitRequested() && !scene.quitRequested()) {
      if (options.frames >= 0 && frames >= options.frames) break;
      if (stepped) stepped->Advance(kHeadlessFrameSeconds);
      Platform::PollEvents(scene);
      if (windowClock) {
        windowClock->Suspend(Platform::inBackground());
        if (windowClock->suspended()) {
          Platform::WaitForEvents(100);
          continue;
        }
      }
      if (player) {
        player->BeforeFrame();
        if (player->stalled()) {
          std::fprintf(stderr, "%s\n", player->stallMessage().c_str());
          exitCode = Autoplay::kStalledExitCode;
          break;
        }
      }
      if (tour) {
        tour->BeforeFrame();
        if (tour->finished()) break;
        if (!tour->shotThisFrame().empty()) render.RequestFrame();
      }
      const bool lastFrame = options.frames >= 0 && frames + 1 == options.frames;
      if (lastFrame && !options.screenshot.empty()) render.RequestFrame();
      if (shotsAt.contains(frames + 1)) render.RequestFrame();
      const int64_t drawnBefore = render.framesDrawn();
      scene.Frame();
      lastFrameDrawn = render.framesDrawn() > drawnBefore;
      ++frames;
      // Without this, a window whose presenting does not wait for the screen would spin a core on an idle menu.
      if (!options.headless) Platform::PaceFrame();
      for (auto [at, end] = shotsAt.equal_range(frames); at != end; ++at) saveShot(at->second);
      shotsAt.erase(frames);
      if (tour && !tour->shotThisFrame().empty()) {
        saveShot(tour->shotThisFrame());
        std::printf("tour: %s %s, frame %lld: %s\n", tour->shotScreen().c_str(), tour->shotThisFrame().c_str(),
                    static_cast<long long>(frames), tour->DescribeScreen().c_str());
        std::fflush(stdout);
      }
      if (csv) {
        csv->AfterFrame(scene, player ? &player->stats() : nullptr);
        if (!csv->ok()) {
          std::fprintf(stderr, "juicebar: %s\n", csv->error().c_str());
          exitCode = 1;
          csv.reset();
        }
      }
      if (report) {
        report->AfterFrame(scene);
        if (report->finished()) break;
      }
    }
    Log::Debug("ran ", frames, " frames");
    if (report) report->PrintSummary(scene, player.get());
    // A chosen frame the run never reached is a picture missing, not a success.
    for (const auto& [frame, file] : shotsAt) {
      std::fprintf(stderr, "juicebar: --screenshot-at %lld:%s: the run ended after %lld frames; not written\n",
                   static_cast<long long>(frame), file.c_str(), static_cast<long long>(frames));
      exitCode = 1;
    }
    if (tour) {
      for (const std::string& problem : tour->problems()) std::printf("tour: problem: %s\n", problem.c_str());
      std::printf("tour: %zu pictures, %zu problems\n", tour->shots().size(), tour->problems().size());
      if (tour->failed()) {
        std::fprintf(stderr, "%s\n", tour->message().c_str());
        exitCode = Tour::kFailedExitCode;
      } else if (!tour->finished()) {
        std::fprintf(stderr, "juicebar: the tour was cut short after %zu pictures\n", tour->shots().size());
        exitCode = Tour::kFailedExitCode;
      }
    }
    if (!options.screenshot.empty()) {
      // A run that ended otherwise (quit, signal, no frames) draws its final state now.
      if (!lastFrameDrawn) render.DrawFrame();
      if (!render.SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "juicebar: could not write the screenshot %s (see the message above)\n",
                     options.screenshot.c_str());
        exitCode = 1;
      }
    }
    // Every object is destroyed here, so OnDestroy runs and the progress is written.
    scene.Teardown();
  }
  store->Save();
  Prefs::Bind(nullptr);
  Platform::Stop();
  Time::Bind(nullptr);
  return exitCode;
}

}  // namespace jb
