#include "app/SittingRecorder.h"

#include <cstdio>
#include <ctime>

#include "app/Program.h"
#include "app/SittingState.h"
#include "i18n/I18n.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {
// How often a long recording looks whether older ones must go.
constexpr double kTrimEverySeconds = 60;
// The game's own recordings reach the disk this often (real seconds), --record's every frame.
constexpr double kOwnFlushSeconds = 0.05;
}  // namespace

SittingRecorder::SittingRecorder(ReplayHeader base, const Clock& clock, const KeyValueStore& store,
                                 std::string file, std::string folder)
    : base_(std::move(base)), clock_(clock), store_(store), file_(std::move(file)) {
  if (!folder.empty()) folder_ = std::make_unique<RecordingFolder>(std::move(folder));
}

std::function<void(Scene&)> SittingRecorder::Wrap(std::function<void(Scene&)> inner) {
  return [this, inner = std::move(inner)](Scene& scene) {
    Begin();
    scene.applicationStateListener = [this](bool pause, bool on) {
      changes_.push_back({pause ? WindowChange::Kind::Pause : WindowChange::Kind::Focus, on});
    };
    if (inner) inner(scene);
  };
}

ReplayHeader SittingRecorder::BaseHeader(const ProgramOptions& options, uint64_t seed,
                                         const std::string& contentDigest) {
  ReplayHeader h;
  h.seed = seed;
  h.content = contentDigest;
  h.width = options.width;
  h.height = options.height;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  h.options = {{"autoplay", options.autoplay ? "1" : "0"},
               {"days", std::to_string(options.days)},
               {"skill", std::to_string(options.skill)},
               {"language", options.language},
               {"device-language", DeviceInfo::SystemLanguage()},
               {"zone", std::to_string(local.tm_gmtoff)},
               {"scene", options.scene},
               {"no-ads", options.noAds ? "1" : "0"}};
  return h;
}

ReplayHeader SittingRecorder::HeaderNow() const {
  ReplayHeader h = base_;
  h.store = SittingState::CopyStore(store_);
  h.clockStart = clock_.UnixTimeAtStart();
  // A language given for the run is shown whatever is stored; otherwise the stored choice or the device's.
  const auto given = h.options.find("language");
  h.language = given != h.options.end() && !given->second.empty() ? given->second : I18n::GetLanguage();
  SittingState::Capture(h, clock_.Seconds());
  return h;
}

void SittingRecorder::Begin() {
  const ReplayHeader header = HeaderNow();
  clockSum_ = header.clockSeconds;
  wall_ = header.clockStart;
  if (!file_.empty() && !wholeOpened_) {
    wholeOpened_ = true;
    if (!whole_.writer.Open(file_, header)) error_ = whole_.writer.error();
  }
  if (!folder_) return;
  // The game's own recordings are a help for bug reports, never a reason to stop: a failure is a warning.
  own_.writer.Close();
  own_.frames = 0;
  own_.seconds = 0;
  const std::string path = folder_->NewFile(clock_.UnixNow());
  if (path.empty()) {
    Log::Warning("not recording the sitting: ", folder_->error());
    folder_.reset();
    return;
  }
  if (!own_.writer.Open(path, header)) {
    Log::Warning("not recording the sitting: ", own_.writer.error());
    folder_.reset();
    return;
  }
  // A window's frames come a display frame apart: this loses at most a few to a crash.
  own_.writer.SetFlushInterval(kOwnFlushSeconds);
  folder_->Trim(path, 0);
  sinceTrim_ = 0;
}

void SittingRecorder::BeforeFrame(Program&) {
  ReplayFrame frame;
  // The step is what brings the replay's clock, which adds the steps up, to this frame's time.
  const double now = clock_.Seconds();
  frame.seconds = now - clockSum_;
  clockSum_ += frame.seconds;
  if (const double wall = clock_.UnixTimeAtStart(); wall != wall_) frame.wall = wall_ = wall;
  frame.input = Input::Snapshot();
  frame.changes.swap(changes_);
  for (Recording* r : {&whole_, &own_}) {
    if (!r->writer.isOpen()) continue;
    frame.number = ++r->frames;
    r->seconds += frame.seconds;
    r->writer.Frame(frame);
  }
  sinceTrim_ += frame.seconds;
  if (folder_ && own_.writer.isOpen() && sinceTrim_ >= kTrimEverySeconds) {
    sinceTrim_ = 0;
    folder_->Trim(own_.writer.path(), own_.seconds);
  }
}

void SittingRecorder::OnFinish(Program& program) {
  // A full disk part-way ends the file early: the run says so rather than leaving a short file unnoticed.
  if (error_.empty() && !whole_.writer.error().empty()) {
    std::fprintf(stderr, "juicebar: %s\n", whole_.writer.error().c_str());
    program.Fail(1);
  }
  whole_.writer.Close();
  own_.writer.Close();
}

}  // namespace jb
