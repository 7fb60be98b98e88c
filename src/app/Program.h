#pragma once
// The program as an object: Start sets it up from the command line (content, platform, store, scene and the
// observers its options ask for), Tick runs one frame, Finish ends the run and shuts down in order.
//
//   Program program(args);
//   if (program.Start()) while (program.Tick()) {}
//   return program.Finish();
//
// The desktop loops on Tick; the browser calls it from its own animation frames (ProgramHost::Browser).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DayEnd.h"
#include "app/IdleWait.h"
#include "app/Options.h"

namespace jb {

class AnalyticsSink;
class Clock;
class FolderLock;
class FrameClock;
class SittingRecorder;
class SittingReplay;
class KeyValueStore;
class LocalAdNetwork;
class ProgramObserver;
class RenderSystem;
class Scene;
class SteppedClock;
class SuspendableClock;
class SystemClock;
struct GameAssets;

// The game's content read and checked, with its sounds; none, with `error` saying what is wrong, for broken
// content. Nothing is shown before this holds: a broken file stops the game whole.
std::shared_ptr<GameAssets> LoadGameAssets(std::string& error);

// Where in a data folder the rasterised art is kept between starts.
std::string ArtCacheFolder(const std::string& dataDir);

// Where the program runs. In the browser the page drives the frames and holds the progress' lock, analytics
// are not kept (the file would grow in the browser's storage without end), a frame in the background is
// skipped without waiting, and a request to quit is cancelled: a page has nowhere to quit to.
enum class ProgramHost { Desktop, Browser };

class Program {
 public:
  explicit Program(std::vector<std::string> args, ProgramHost host = ProgramHost::Desktop);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Sets up; false when there is nothing to run (--help, --bench, a bad command line, bad content, no
  // display, a data folder in use): Finish then gives the exit code.
  bool Start();
  // Why Start returned false when it could not start (empty for --help and --bench).
  const std::string& error() const { return error_; }
  // One frame (none while the window is in the background); false once the run is over.
  bool Tick();
  // Ends the run: the observers' last word, the final screenshot, the scene torn down (its OnDestroy hooks
  // write the progress), the store saved, the platform stopped. Returns the process exit code: 0, 1 when the
  // platform or an output failed, 2 for a bad command line, bad content or a data folder in use, 3 for a
  // stalled player or a failed tour.
  int Finish();

  // Before Start: one more observer, called after those the options ask for (a host's own, a test's).
  void AddObserver(std::unique_ptr<ProgramObserver> observer);

  // For observers: ends the run (see ProgramObserver for when), with this exit code unless it is 0.
  void Stop(int exitCode = 0);
  // For observers: the run goes on but will end with this exit code.
  void Fail(int exitCode) { exitCode_ = exitCode; }

  // For observers: writes the picture of the frame just run as PNG; when it cannot, says so and the run will
  // end with 1.
  bool SaveScreenshot(const std::string& file);

  // Before Start: where the game's analytics go instead of the program's own sink (a browser page that watches
  // them); it must outlive the program.
  void SetAnalyticsSink(AnalyticsSink* sink) { hostAnalytics_ = sink; }

  // The page went out of sight or came back (browser): the game's clock stops while it is hidden.
  void SetHidden(bool hidden) { hidden_ = hidden; }

  const ProgramOptions& options() const { return options_; }
  Scene& scene() { return *scene_; }
  RenderSystem& render() { return *render_; }
  KeyValueStore* store() { return store_.get(); }
  // Sittings begun so far (--sittings): 1 for a run without them.
  int sittings() const { return sittings_; }
  // Frames run so far; the frame before AfterFrame is number frames().
  int64_t frames() const { return frames_; }
  // The last frame run drew a picture.
  bool frameDrawn() const { return frameDrawn_; }

 private:
  bool SetUp();
  // Start cannot go on: says why and sets the exit code; false.
  bool Refuse(int exitCode, const std::string& why);
  void AddObservers();
  // --sittings: the sitting's time is up. The session ends as a quit ends it, the clock jumps the hours
  // between, and a new session starts on the same store, as a relaunch would.
  void NextSitting();

  std::vector<std::string> args_;
  ProgramHost host_;
  ProgramOptions options_;
  std::chrono::steady_clock::time_point startedAt_;
  uint64_t seed_ = 0;

  std::unique_ptr<SystemClock> systemClock_;
  std::unique_ptr<SuspendableClock> suspendable_;  // a window's, read by clock_
  std::unique_ptr<Clock> clock_;
  SteppedClock* stepped_ = nullptr;         // a headless run's clock, one frame's time a frame
  SuspendableClock* windowClock_ = nullptr;  // a window's clock: stops while the window is in the background
  FrameClock* frameClock_ = nullptr;         // the window's clock as the game reads it, once a frame
  std::unique_ptr<SittingReplay> replay_;      // --replay's file, until it joins the observers
  SittingReplay* replaying_ = nullptr;
  std::unique_ptr<SittingRecorder> recorder_;  // the recordings, until it joins the observers
  std::shared_ptr<GameAssets> assets_;
  std::unique_ptr<FolderLock> folderLock_;  // held to the end: a second game on the folder would save over this one
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<LocalAdNetwork> adNetwork_;
  std::unique_ptr<AnalyticsSink> analytics_;
  AnalyticsSink* hostAnalytics_ = nullptr;  // the host's, when it gave one
  std::unique_ptr<Scene> scene_;
  RenderSystem* render_ = nullptr;
  std::vector<std::unique_ptr<ProgramObserver>> observers_;
  std::vector<std::unique_ptr<ProgramObserver>> added_;  // by AddObserver, joining the others at Start
  DayEnd dayEnd_;
  IdleWait idleWait_;  // a window's sleep while nothing moves

  int64_t frames_ = 0;
  int sittings_ = 1;
  double sittingStartedAt_ = 0;  // the clock's seconds when this sitting began
  bool frameDrawn_ = false;
  bool timeBound_ = false, platformStarted_ = false;
  bool running_ = false, finished_ = false, hidden_ = false;
  int exitCode_ = 0;
  std::string error_;
};

// The desktop program: Start, Tick until the run ends, Finish. Returns the process exit code.
int RunProgram(int argc, char** argv);

}  // namespace jb
