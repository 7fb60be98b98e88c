#pragma once
// SittingReplay: plays a replay file again. Before the program sets up it reads the file and takes the
// recorded options; the program then runs on its stepped clock, with a store holding the recorded keys and
// the engine as it stood (put back by Wrap, right before the scene is first built); as the first observer it
// steps the clock, tells the scene the recorded focus and pause changes and gives each frame its recorded
// input, and ends the run after the last recorded frame.

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/ProgramObserver.h"
#include "app/ReplayFile.h"

namespace jb {

class KeyValueStore;
class Scene;
class SteppedClock;

class SittingReplay final : public ProgramObserver {
 public:
  // Reads `file`, made with the content whose digest is `contentDigest`; error() says why it cannot be played.
  SittingReplay(const std::string& file, const std::string& contentDigest);
  const std::string& error() const { return error_; }
  bool cutShort() const { return reading_.cutShort; }
  const ReplayHeader& header() const { return *reading_.header; }

  // The recorded options into `options`: the seed, the days, the language, the window size, headless unless a
  // window was asked for.
  void Apply(ProgramOptions& options) const;
  // The clock the run must use: at the recorded moment and seconds.
  std::unique_ptr<SteppedClock> MakeClock();
  // Fills `store` with the recorded keys; false, with error(), when it cannot.
  bool FillStore(KeyValueStore& store);
  // A builder that puts the engine back as it stood, once, then builds as `inner` does.
  std::function<void(Scene&)> Wrap(std::function<void(Scene&)> inner);

  void OnStart(Program& program) override;
  void BeforeFrame(Program& program) override;

 private:
  ReplayReading reading_;
  std::string file_, error_;
  SteppedClock* clock_ = nullptr;
  size_t next_ = 0;
  bool restored_ = false;
};

}  // namespace jb
