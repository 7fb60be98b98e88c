#pragma once
// SittingRecorder: writes the sitting as replay files while it is played: one file for the whole sitting
// (--record FILE), and the game's own recordings, a new one at each start and each return to the menu (each
// build of the scene), kept in a folder of the data folder until they pass half an hour of play in all.
//
// The program wraps its scene builder with Wrap, so that each recording begins right before the scene is built,
// with the store's keys and the engine's state of that moment; it adds the recorder as its last observer, so a
// frame's input is taken after the platform's events and the built-in player's feeding, right before the frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ProgramObserver.h"
#include "app/RecordingFolder.h"
#include "app/ReplayFile.h"

namespace jb {

class Clock;
class KeyValueStore;
class Scene;

class SittingRecorder final : public ProgramObserver {
 public:
  // `base` holds the header's parts that stay for the sitting (seed, content, options, window size);
  // `file` is --record's (empty for none), `folder` the game's own recordings' (empty for none).
  SittingRecorder(ReplayHeader base, const Clock& clock, const KeyValueStore& store, std::string file,
                  std::string folder);

  // The header's parts that stay for the sitting: the seed, the content's digest, the options that change play,
  // the zone and device language, the window size.
  static ReplayHeader BaseHeader(const ProgramOptions& options, uint64_t seed, const std::string& contentDigest);

  // A builder that begins the recordings, then builds as `inner` does.
  std::function<void(Scene&)> Wrap(std::function<void(Scene&)> inner);
  // Why --record's file could not be written; empty when it is.
  const std::string& error() const { return error_; }

  void BeforeFrame(Program& program) override;
  void OnFinish(Program& program) override;

 private:
  struct Recording {
    ReplayWriter writer;
    int64_t frames = 0;
    double seconds = 0;  // of play so far
  };
  void Begin();
  ReplayHeader HeaderNow() const;

  ReplayHeader base_;
  const Clock& clock_;
  const KeyValueStore& store_;
  std::string file_;
  std::unique_ptr<RecordingFolder> folder_;
  Recording whole_, own_;
  bool wholeOpened_ = false;
  double clockSum_ = 0;  // the clock as a replay will step it: the sum of the steps written
  double wall_ = 0;      // the clock's wall-clock start as last written
  double sinceTrim_ = 0;
  std::vector<WindowChange> changes_;  // told to the scene since the last frame
  std::string error_;
};

}  // namespace jb
