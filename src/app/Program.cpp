#include "app/Program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <utility>

#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/DayCsv.h"
#include "app/DayReport.h"
#include "app/FirstFrameStamp.h"
#include "app/FrameShots.h"
#include "app/FrameClock.h"
#include "app/IdleWait.h"
#include "app/ProgramObserver.h"
#include "app/RecordingFolder.h"
#include "app/SittingRecorder.h"
#include "app/SittingReplay.h"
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
#include "platform/core/Accessibility.h"
#include "platform/kits/analytics/FileAnalyticsSink.h"
#include "platform/kits/analytics/NullAnalyticsSink.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/KeyValueStore.h"
#include "content/ContentLoader.h"
#include "session/AccessibilitySettings.h"
#include "i18n/I18n.h"
#include "scene/DemoScene.h"
#include "scene/GameScene.h"
#include "session/StoredMoment.h"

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

std::string ArtCacheFolder(const std::string& dataDir) { return dataDir + "/art-cache"; }

Program::Program(std::vector<std::string> args, ProgramHost host)
    : args_(std::move(args)), host_(host), startedAt_(std::chrono::steady_clock::now()) {}

Program::~Program() { Finish(); }

bool Program::Start() {
  running_ = SetUp();
  if (!running_) return false;
  for (auto& observer : observers_) observer->OnStart(*this);
  return running_;
}

bool Program::SetUp() {
  const ParseResult parsed = ParseOptions(args_);
  if (!parsed.error.empty()) {
    return Refuse(2, parsed.error + " (see --help)");
  }
  options_ = parsed.options;
  if (options_.help) {
    std::fputs(HelpText().c_str(), stdout);
    return false;
  }
  Log::SetLevel(options_.verbose ? LogLevel::Debug : LogLevel::Warning);
  if (host_ == ProgramHost::Desktop) InstallSignalHandlers();
  if (!options_.assetDir.empty()) Resources::SetAssetRoot(options_.assetDir);
  if (!options_.replay.empty()) {
    replay_ = std::make_unique<SittingReplay>(options_.replay, DigestFolder(Resources::assetRoot()));
    if (!replay_->error().empty()) return Refuse(2, replay_->error());
    replay_->Apply(options_);
  }

  seed_ = options_.seed ? *options_.seed : static_cast<uint64_t>(SteppedClock::SystemUnixNow() * 1000.0);
  Random::InitState(seed_);
  if (replay_) {
    clock_ = replay_->MakeClock();
  } else if (options_.headless) {
    auto stepped = std::make_unique<SteppedClock>();
    stepped_ = stepped.get();
    clock_ = std::move(stepped);
  } else {
    systemClock_ = std::make_unique<SystemClock>();
    auto window = std::make_unique<SuspendableClock>(*systemClock_);
    windowClock_ = window.get();
    auto frame = std::make_unique<FrameClock>(*windowClock_);
    frameClock_ = frame.get();
    clock_ = std::move(frame);
    suspendable_ = std::move(window);
  }
  Time::Bind(clock_.get());
  timeBound_ = true;
  Time::Reset();
  if (replay_) Time::Restore(replay_->header().time);
  // Sittings hours apart move the clock on purpose, in a data folder of their own (the options require one).
  moment::CapAtSystemClock() = options_.headless && options_.sittingMinutes <= 0;

  // A language chosen on the command line is shown for this run only; the stored choice stays as it was.
  if (!options_.language.empty()) {
    if (!Resources::LoadText("I18n/" + options_.language)) {
      return Refuse(2, "--language " + options_.language + ": the assets have no texts for it (I18n/" +
                           options_.language + ".txt)");
    }
    I18n::LoadLanguage(options_.language);
  }

  if (options_.bench) {
    exitCode_ = RunBench(options_, startedAt_, gStopSignal);
    return false;
  }

  // The recordings' header names the assets by a digest of every file in their folder: read on a thread of
  // its own while the content is checked and SDL starts, the first frame does not wait for it.
  std::future<std::string> contentDigest;
  if (host_ == ProgramHost::Desktop && !replay_)
    contentDigest = std::async(std::launch::async, DigestFolder, Resources::assetRoot());

  // The content is read and checked before anything opens: a broken file stops the game here, whole.
  if (options_.scene == "game") {
    std::string error;
    assets_ = LoadGameAssets(error);
    if (!assets_) return Refuse(2, error);
  }

  if (host_ == ProgramHost::Desktop && !options_.headless && !HasDisplay()) {
    return Refuse(1, "no display found (DISPLAY is not set); run with --headless to play without a window");
  }
  if (!Platform::Start({.headless = options_.headless,
                        .fullscreen = options_.fullscreen,
                        .width = options_.width,
                        .height = options_.height}))
    return Refuse(1, Platform::error());
  platformStarted_ = true;

  // A replay keeps to a store in memory unless given a folder: the player's own is never touched.
  const std::string dataDir =
      options_.dataDir.empty() && !replay_ ? KeyValueStore::DefaultFolder() : options_.dataDir;
  // In the browser the page takes the progress' lock before the game starts.
  if (host_ == ProgramHost::Desktop && !dataDir.empty()) {
    folderLock_ = std::make_unique<FolderLock>(dataDir);
    if (folderLock_->inUse())
      return Refuse(2, "the data folder '" + dataDir + "' is in use by another juicebar; close that one first");
  }
  store_ = dataDir.empty() ? KeyValueStore::InMemory() : KeyValueStore::Open(dataDir);
  // Art rasterised at an earlier start is read back from the data folder (the browser keeps it in memory).
  if (host_ == ProgramHost::Desktop && !dataDir.empty()) RasterCache::SetFolder(ArtCacheFolder(dataDir));
  Prefs::Bind(store_.get());
  if (replay_ && !replay_->FillStore(*store_)) return Refuse(2, replay_->error());
  // The player's stored display choices, then this run's options over them (not stored).
  AccessibilitySettings::Load();
  if (options_.textSize > 0) Accessibility::textScale = static_cast<float>(options_.textSize) / 100.0f;
  if (options_.reducedMotion) Accessibility::reducedMotion = true;
  if (options_.easySlicing) Accessibility::easySlicing = true;
  // Test adverts drawn by the game itself and analytics kept in the data folder: nothing leaves the machine.
  // --no-ads: the rewarded video never finishes loading.
  LocalAdNetworkSettings adSettings;
  if (options_.noAds) adSettings.loadSeconds = std::numeric_limits<double>::infinity();
  adNetwork_ = std::make_unique<LocalAdNetwork>(adSettings);
  if (dataDir.empty() || host_ == ProgramHost::Browser)
    analytics_ = std::make_unique<NullAnalyticsSink>();
  else
    analytics_ = std::make_unique<FileAnalyticsSink>(dataDir);
  if (assets_)
    assets_->services = {.ads = adNetwork_.get(), .analytics = hostAnalytics_ ? hostAnalytics_ : analytics_.get()};

  Scene::Builder builder = assets_ ? GameSceneBuilder(assets_) : DemoSceneBuilder();
  // The game records its sittings into the data folder on its own; not in the browser, which has no file to
  // hand over, not while replaying one, and not on the tour, which sets the game's state by hand.
  const bool recordsItself = host_ == ProgramHost::Desktop && !replay_ && !options_.tour && !dataDir.empty();
  const std::string ownRecordings = recordsItself ? dataDir + "/" + RecordingFolder::kName : "";
  if (replay_) {
    builder = replay_->Wrap(std::move(builder));
  } else if (!options_.record.empty() || !ownRecordings.empty()) {
    const std::string digest = contentDigest.valid() ? contentDigest.get() : DigestFolder(Resources::assetRoot());
    recorder_ = std::make_unique<SittingRecorder>(SittingRecorder::BaseHeader(options_, seed_, digest),
                                                  *clock_, *store_, options_.record, ownRecordings);
    builder = recorder_->Wrap(std::move(builder));
  }
  scene_ = std::make_unique<Scene>(std::move(builder));
  render_ = &scene_->System<RenderSystem>();
  // A headless run draws only the frames it keeps (the screenshots); a window only what changed, its frames
  // paced to the display.
  render_->SetDrawMode(options_.headless ? DrawMode::OnRequest : DrawMode::WhenChanged);
  scene_->Build();
  if (recorder_ && !recorder_->error().empty()) return Refuse(1, recorder_->error());
  AddObservers();
  return true;
}

bool Program::Refuse(int exitCode, const std::string& why) {
  error_ = why;
  std::fprintf(stderr, "juicebar: %s\n", why.c_str());
  exitCode_ = exitCode;
  return false;
}

void Program::AddObservers() {
  Autoplay* player = nullptr;
  // A replay comes first: it gives the frame its recorded input in place of the built-in player's.
  if (replay_) {
    replaying_ = replay_.get();
    observers_.push_back(std::move(replay_));
  }
  if (options_.autoplay && !replaying_) {
    auto made = std::make_unique<Autoplay>(*scene_);
    // The player's mistakes follow the run's seed, from a generator of their own.
    made->SetSkill(AutoplaySkill(options_.skill, seed_));
    made->SetReplayBelow(static_cast<float>(options_.replayBelow));
    player = made.get();
    observers_.push_back(std::move(made));
  }
  if (options_.tour) observers_.push_back(std::make_unique<Tour>(*scene_, options_.tourOut, options_.tourIdleSeconds));
  if (options_.firstFrameStamp) observers_.push_back(std::make_unique<FirstFrameStamp>());
  if (!options_.screenshotsAt.empty()) observers_.push_back(std::make_unique<FrameShots>(options_.screenshotsAt));
  if (!options_.report.empty()) {
    // The seed is the one every draw was fixed with, or none (0) for an unseeded run.
    auto csv = std::make_unique<DayCsv>(options_.report, options_.seed.value_or(0), options_.skill,
                                        player ? &player->stats() : nullptr);
    if (csv->ok()) {
      observers_.push_back(std::move(csv));
    } else {
      std::fprintf(stderr, "juicebar: %s\n", csv->error().c_str());
      exitCode_ = 1;
    }
  }
  if (!options_.orders.empty()) {
    auto orders = std::make_unique<OrderCsv>(options_.orders, options_.seed.value_or(0), options_.skill);
    if (orders->ok()) {
      observers_.push_back(std::move(orders));
    } else {
      std::fprintf(stderr, "juicebar: %s\n", orders->error().c_str());
      exitCode_ = 1;
    }
  }
  if (options_.autoplay || options_.days > 0)
    observers_.push_back(std::make_unique<DayReport>(options_.days, stdout, player, options_.traceSaves));
  for (auto& observer : added_) observers_.push_back(std::move(observer));
  added_.clear();
  // The recorder comes last: a frame's input is taken once everything else has fed it.
  if (recorder_) observers_.push_back(std::move(recorder_));
}

void Program::AddObserver(std::unique_ptr<ProgramObserver> observer) { added_.push_back(std::move(observer)); }

bool Program::Tick() {
  if (!running_) return false;
  const bool desktop = host_ == ProgramHost::Desktop;
  if (desktop && (gStopSignal || Platform::quitRequested() || scene_->quitRequested())) running_ = false;
  if (options_.frames >= 0 && frames_ >= options_.frames) running_ = false;
  if (!running_) return false;

  if (stepped_) stepped_->Advance(kHeadlessFrameSeconds);
  Platform::PollEvents(*scene_);
  if (windowClock_) {
    windowClock_->Suspend(hidden_ || Platform::inBackground());
    if (windowClock_->suspended()) {
      // The browser calls again at its next animation frame; the desktop waits here for the window's return.
      if (desktop) Platform::WaitForEvents(100);
      return true;
    }
  }
  if (frameClock_) frameClock_->Latch();
  for (auto& observer : observers_) {
    observer->BeforeFrame(*this);
    if (!running_) return false;
  }
  const bool lastFrame = options_.frames >= 0 && frames_ + 1 == options_.frames;
  if (lastFrame && !options_.screenshot.empty()) render_->RequestFrame();
  const int64_t drawnBefore = render_->framesDrawn();
  scene_->Frame();
  frameDrawn_ = render_->framesDrawn() > drawnBefore;
  ++frames_;
  if (!desktop && scene_->quitRequested()) scene_->CancelQuit();
  // Without this, a window whose presenting does not wait for the screen would spin a core on an idle menu;
  // while nothing moves it sleeps until an event or the next routine instead.
  if (desktop && !options_.headless) WaitAfterFrame(idleWait_.AfterFrame(*scene_, frameDrawn_));
  for (auto& observer : observers_) observer->AfterFrame(*this);
  if (!observers_.empty()) {
    if (const GameManager* gm = dayEnd_.AfterFrame(*scene_))
      for (auto& observer : observers_) observer->OnDayEnded(*this, *gm);
  }
  // A sitting whose time runs out while a day's payout is counted ends once the day is paid and reported, so
  // that each ended day is reported once (the session would keep the day either way).
  if (running_ && stepped_ && options_.sittingMinutes > 0 &&
      stepped_->Seconds() - sittingStartedAt_ >= options_.sittingMinutes * 60 && !dayEnd_.Pending(*scene_))
    NextSitting();
  return running_;
}

void Program::NextSitting() {
  // The session's OnDestroy saves as on a quit: a day not yet ended is taken back and played again.
  scene_->Teardown();
  store_->Save();
  stepped_->SetUnixTimeAtStart(stepped_->UnixTimeAtStart() + options_.sittingHours * 3600);
  // A new process starts at normal speed, whatever a popup had set when the sitting ended.
  Time::SetTimeScale(1);
  scene_->Build();
  sittingStartedAt_ = stepped_->Seconds();
  ++sittings_;
  for (auto& observer : observers_) observer->OnSitting(*this);
}

void Program::Stop(int exitCode) {
  running_ = false;
  if (exitCode != 0) exitCode_ = exitCode;
}

bool Program::SaveScreenshot(const std::string& file) {
  if (render_->SaveScreenshot(file)) return true;
  std::fprintf(stderr, "juicebar: could not write the screenshot %s (see the message above)\n", file.c_str());
  exitCode_ = 1;
  return false;
}

int Program::Finish() {
  if (finished_) return exitCode_;
  finished_ = true;
  running_ = false;
  if (scene_) {
    Log::Debug("ran ", frames_, " frames");
    for (auto at = observers_.rbegin(); at != observers_.rend(); ++at) (*at)->OnFinish(*this);
    if (!options_.screenshot.empty()) {
      // A run that ended otherwise (quit, signal, no frames) draws its final state now.
      if (!frameDrawn_) render_->DrawFrame();
      SaveScreenshot(options_.screenshot);
    }
    // Every object is destroyed here, so OnDestroy runs and the progress is written.
    scene_->Teardown();
    observers_.clear();
    added_.clear();
    scene_.reset();
  }
  if (store_) {
    store_->Save();
    Prefs::Bind(nullptr);
  }
  if (platformStarted_) Platform::Stop();
  RasterCache::SetFolder("");
  if (timeBound_) Time::Bind(nullptr);
  analytics_.reset();
  adNetwork_.reset();
  store_.reset();
  folderLock_.reset();
  return exitCode_;
}

int RunProgram(int argc, char** argv) {
  Program program(std::vector<std::string>(argv + 1, argv + argc));
  if (program.Start())
    while (program.Tick()) {
    }
  return program.Finish();
}

}  // namespace jb
