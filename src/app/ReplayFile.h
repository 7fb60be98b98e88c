#pragma once
// ReplayFile: a sitting written down so it can be played again exactly.
//
// A text file of lines, each ending in a tab and a checksum of the line:
//   juicebar-replay <format version>
//   header <JSON: seed, content digest, the options that change play, the store's keys at the start, the
//          wall-clock moment at the start, the language, the window size>
//          and where the engine stood: the generator, the clock's seconds, frame time, the game's process-wide
//          values that outlive a return to the menu>
//   frame <number> <seconds> [input <the frame's whole input>] [focus 0|1]... [pause 0|1]... [wall <seconds>]
// A frame line is written for every frame, its input only when it differs from the frame before; the focus and
// pause changes the window had before the frame, in their order; wall when the clock's wall-clock start moved
// (a window's clock stands still in the background while the date goes on).
// The file is written as the sitting goes, a line at a time, so a crash leaves it whole up to its last frame:
// a reader takes a file whose last line is cut short up to the last whole frame and says so, and refuses one
// that is damaged anywhere before its end.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"

namespace jb {

struct ReplayHeader {
  static constexpr int kFormat = 2;
  uint64_t seed = 0;
  std::string content;  // the digest of the content and assets played with
  std::map<std::string, std::string> options;  // the options that change play, by name
  struct StoredValue {
    char type = 'i';  // 'i' integer, 'r' real, 't' text
    std::string value;
  };
  std::map<std::string, StoredValue> store;  // the store's keys at the start
  double clockStart = 0;                      // seconds since 1970, UTC
  std::string language;
  int width = 0, height = 0;
  // Where the engine stood when the recording began.
  Random::State random{};
  double clockSeconds = 0;
  Time::State time;
  std::map<std::string, std::string> process;  // the game's values kept across a return to the menu, by name
};

// A change of the window's state as the platform told the scene's components.
struct WindowChange {
  enum class Kind { Focus, Pause } kind = Kind::Focus;
  bool on = false;  // focus gained, or paused
  bool operator==(const WindowChange&) const = default;
};

struct ReplayFrame {
  int64_t number = 0;
  double seconds = 0;                 // the frame's clock step
  std::optional<Input::State> input;  // absent: as the frame before
  std::vector<WindowChange> changes;  // before the frame, in order
  std::optional<double> wall;         // the clock's new wall-clock start, when it moved
};

class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Starts the file at `path` with its header; false (and error()) when it cannot be written.
  bool Open(const std::string& path, const ReplayHeader& header);
  // One frame, handed to the system at once (so a crash of the game loses at most the frame being written), or
  // once `flushSeconds` of real time have passed since the last time (so a headless run at full speed does not
  // pay a system call a frame).
  void Frame(const ReplayFrame& frame);
  void SetFlushInterval(double flushSeconds) { flushSeconds_ = flushSeconds; }
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  void Line(const std::string& payload, bool flush = true);
  std::FILE* file_ = nullptr;
  double flushSeconds_ = 0;
  std::chrono::steady_clock::time_point flushedAt_{};
  std::string path_, error_;
  std::optional<Input::State> lastInput_;
};

struct ReplayReading {
  std::optional<ReplayHeader> header;
  std::vector<ReplayFrame> frames;  // every frame with its input filled in
  bool cutShort = false;            // the last line was incomplete: the frames end at the last whole one
  std::string error;                // why the file cannot be replayed; empty when it can
};

// Reads a replay file. `contentDigest` is the digest of the content this game would play it with: a file made
// with other content is refused, as is one of another format.
ReplayReading ReadReplay(const std::string& path, const std::string& contentDigest);

// One line of the file as the writer ends it: the payload, a tab, its checksum and the newline.
std::string ReplayLine(const std::string& payload);

// A digest of every file under `folder` (names and bytes, in name order): the content and assets a sitting is
// played with.
std::string DigestFolder(const std::string& folder);

}  // namespace jb
