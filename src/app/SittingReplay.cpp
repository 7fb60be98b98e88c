#include "app/SittingReplay.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/Program.h"
#include "app/SittingState.h"
#include "platform/core/Charconv.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

std::string Option(const ReplayHeader& h, const std::string& name) {
  const auto it = h.options.find(name);
  return it != h.options.end() ? it->second : std::string();
}

// The local time of the sitting's machine: its offset from UTC as a fixed zone, so the days begin where they
// began there.
void UseZone(const std::string& offsetText) {
  int32_t offset = 0;
  if (!ParseWhole(offsetText, offset) || offset < -18 * 3600 || offset > 18 * 3600) return;
  // A POSIX zone counts hours west of UTC: the sign is the other way round.
  const int32_t west = -offset;
  const int32_t magnitude = west < 0 ? -west : west;
  char zone[48];
  std::snprintf(zone, sizeof zone, "REC%c%02d:%02d:%02d", west < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60, magnitude % 60);
  setenv("TZ", zone, 1);
  tzset();
}

}  // namespace

SittingReplay::SittingReplay(const std::string& file, const std::string& contentDigest)
    : reading_(ReadReplay(file, contentDigest)), file_(file), error_(reading_.error) {}

void SittingReplay::Apply(ProgramOptions& options) const {
  const ReplayHeader& h = header();
  options.seed = h.seed;
  options.headless = !options.windowed;
  options.width = h.width;
  options.height = h.height;
  options.language = Option(h, "language");
  options.autoplay = Option(h, "autoplay") == "1";
  options.noAds = Option(h, "no-ads") == "1";
  if (const std::string scene = Option(h, "scene"); scene == "demo") options.scene = scene;
  if (int64_t days = 0; ParseWhole(Option(h, "days"), days) && days >= 1) options.days = days;
}

std::unique_ptr<SteppedClock> SittingReplay::MakeClock() {
  auto clock = std::make_unique<SteppedClock>(header().clockStart);
  clock->Advance(header().clockSeconds);
  clock_ = clock.get();
  return clock;
}

bool SittingReplay::FillStore(KeyValueStore& store) {
  if (SittingState::HoldsProgress(store)) {
    error_ = "the data folder already holds a player's progress, which the replay would write over; give --data-dir "
             "an empty folder";
    return false;
  }
  std::string problem;
  if (!SittingState::FillStore(header().store, store, problem)) {
    error_ = "the recording " + file_ + " cannot be replayed: " + problem;
    return false;
  }
  return true;
}

std::function<void(Scene&)> SittingReplay::Wrap(std::function<void(Scene&)> inner) {
  return [this, inner = std::move(inner)](Scene& scene) {
    if (!restored_) {
      restored_ = true;
      const ReplayHeader& h = header();
      SittingState::Restore(h);
      const std::string device = Option(h, "device-language");
      if (!device.empty()) DeviceInfo::OverrideSystemLanguage(device);
      UseZone(Option(h, "zone"));
    }
    if (inner) inner(scene);
  };
}

void SittingReplay::OnStart(Program&) {
  if (reading_.cutShort)
    std::fprintf(stderr, "juicebar: the recording %s was cut short (the game stopped while writing it): it replays "
                 "up to its last whole frame, %zu\n", file_.c_str(), reading_.frames.size());
}

void SittingReplay::BeforeFrame(Program& program) {
  if (next_ >= reading_.frames.size()) {
    program.Stop();
    return;
  }
  const ReplayFrame& f = reading_.frames[next_++];
  if (clock_) {
    clock_->Advance(f.seconds);
    if (f.wall) clock_->SetUnixTimeAtStart(*f.wall);
  }
  for (const WindowChange& c : f.changes) {
    if (c.kind == WindowChange::Kind::Focus)
      program.scene().SendApplicationFocus(c.on);
    else
      program.scene().SendApplicationPause(c.on);
  }
  Input::Restore(*f.input);
}

}  // namespace jb
