#pragma once
// The command line of juicebar.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jb {

// An option that changes play must also go into a recording's header (SittingRecorder::BaseHeader) and be
// taken back from it (SittingReplay::Apply), or a replay plays without it.
struct ProgramOptions {
  bool headless = false;
  int64_t frames = -1;  // -1: run until quit
  std::optional<uint64_t> seed;
  std::string dataDir;   // empty: the platform's preference folder
  std::string assetDir;  // empty: the installed or source-tree assets
  bool fullscreen = false;
  bool windowed = false;  // --windowed given: a replay is shown in a window rather than headless
  int width = 540, height = 960;
  bool verbose = false;
  bool help = false;
  std::string screenshot;  // write the last frame here as PNG
  // --screenshot-at FRAME:FILE, in the order given: frame FRAME (counted from 1) is written to FILE as PNG.
  std::vector<std::pair<int64_t, std::string>> screenshotsAt;
  std::string language;  // empty: the stored choice or the device's; else a table code in lower case ("fr")
  bool tour = false;     // drive the pointer through every screen and popup, one picture each
  std::string tourOut = "tour-";  // the tour's pictures are <tourOut><number>-<screen>.png
  double tourIdleSeconds = 0;     // with --tour in a window: each still screen left alone this long, measured
  bool bench = false;
  bool autoplay = false;
  int64_t days = -1;  // -1: no limit
  bool firstFrameStamp = false;  // print the moment the first frame was shown (start-up measurements)
  bool traceSaves = false;  // with --autoplay: a saved: line after every save of the progress
  std::string report;  // with --autoplay: one CSV row per ended day here; empty for none
  std::string orders;  // with --autoplay: one CSV row per customer here; empty for none
  bool noAds = false;  // no rewarded video is ever ready (full-screen adverts still come)
  // --sittings MINUTES:HOURS: the autoplayer plays MINUTES, quits, and comes back HOURS later on the same data
  // folder, again and again; 0 minutes: one sitting for the whole run.
  double sittingMinutes = 0;
  double sittingHours = 0;
  double skill = 1;    // the autoplayer's skill, 0 (a first-time player) to 1
  double replayBelow = 0;  // --replay-below: the autoplayer plays a passed day again below this rating; 0 never
  std::string record;  // write the sitting here as a replay file
  std::string replay;  // play this replay file again
  std::string scene = "game";  // "game", or "demo": the engine's own test scene
  // For this run only, over the stored choices (the store keeps them as they were): 0 keeps the stored size.
  int textSize = 0;  // 100, 125 or 150
  bool reducedMotion = false;
  bool easySlicing = false;
};

struct ParseResult {
  ProgramOptions options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace jb
