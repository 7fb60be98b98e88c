#include "app/Options.h"

#include "platform/core/Charconv.h"

namespace jb {
namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) { return ParseWhole(text, out); }

bool ParseSize(const std::string& text, int& w, int& h) {
  // Only a lower-case x separates the two: "540x960" gives 540 and 960, while "540X960" is
  // refused. The outputs may already be changed when this returns false.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  // Both bounds are inclusive, so 64x64 passes and 63x960 does not.
  return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// FRAME:FILE, FRAME a whole number of 1 or more. The file name may hold colons of its own.
// MINUTES:HOURS, minutes above 0 and hours of 0 or more, up to a week and a year.
bool ParseSittings(const std::string& text, double& minutes, double& hours) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  if (!ParseNumber(text.substr(0, colon), minutes) || !ParseNumber(text.substr(colon + 1), hours)) return false;
  return minutes > 0 && minutes <= 7 * 24 * 60 && hours >= 0 && hours <= 365 * 24;
}

// FRAME:FILE, FRAME a whole number of 1 or more. The file name may hold colons of its own.
bool ParseFrameFile(const std::string& text, int64_t& frame, std::string& file) {
  // Splitting at the first colon keeps later ones in the name: "30:a:b.png" gives frame 30 and
  // file "a:b.png". "30:" is refused for its empty name.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  if (!ParseNumber(text.substr(0, colon), frame) || frame < 1) return false;
  file = text.substr(colon + 1);
  return !file.empty();
}

// A table code: two to eight ASCII letters, with "-" or "_" and letters after the first two ("pt", "pt-br").
// Anything else could name a file outside the tables.
bool ParseLanguage(const std::string& text, std::string& code) {
  if (text.size() < 2 || text.size() > 8) return false;
  code.clear();
  // Capitals are lowered on the way, so "PT-BR" becomes "pt-br"; "p-t" fails because its dash
  // stands at index 1. On failure code holds the part read so far.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool letter = c >= 'a' && c <= 'z';
    if (!letter && !(i >= 2 && (c == '-' || c == '_'))) return false;
    code += c;
  }
  return true;
}

}  // namespace

std::string HelpText() {
  return "usage: juicebar [options]\n"
         "  --headless          run without a window or sound device, on a simulated clock of 1/60 s per frame\n"
         "  --frames N          stop after N frames\n"
         "  --seed N            fix every random draw\n"
         "  --data-dir DIR      keep the saved progress in DIR\n"
         "  --assets DIR        read the game's assets from DIR\n"
         "  --fullscreen        fill the screen\n"
         "  --windowed          run in a window (the default)\n"
         "  --size WxH          window size in pixels (default 540x960)\n"
         "  --screenshot FILE   write the last frame to FILE as PNG\n"
         "  --screenshot-at N:FILE  write frame N to FILE as PNG (may be given several times)\n"
         "  --language CODE     show the texts of this language (en, es, fr, de, pt, it) for this run\n"
         "  --tour              press through every screen and popup, writing one picture of each\n"
         "  --tour-out PREFIX   the tour's pictures are PREFIX<number>-<screen>.png (default tour-)\n"
         "  --tour-idle S       with --tour in a window: leave each still screen alone S seconds once pictured\n"
         "                      and print the CPU time it took meanwhile on an idle: line\n"
         "  --scene NAME        game (the default), or demo: the engine's test scene\n"
         "  --autoplay          let the built-in player play\n"
         "  --days N            with --autoplay: stop after N ended days\n"
         "  --skill S           with --autoplay: how well it plays, 0 (a first-time player) to 1 (the default)\n"
         "  --report FILE.csv   with --autoplay: write one row per ended day to FILE.csv\n"
         "  --orders FILE.csv   with --autoplay: write one row per customer to FILE.csv\n"
         "  --sittings M:H      with --autoplay --headless --data-dir: play M minutes, quit, come back H hours\n"
         "                      later on the same data folder, until the run ends\n"
         "  --no-ads            no rewarded video is ever ready (full-screen adverts still show)\n"
         "  --replay-below R    with --autoplay: play a passed day again once when its rating is below R (0 to 1)\n"
         "  --trace-saves       with --autoplay: print a saved: line with the stored progress after every save\n"
         "  --text-size P       draw the texts at P per cent (100, 125 or 150) for this run\n"
         "  --reduced-motion    no slides, shakes or bursts of particles for this run\n"
         "  --easy-slicing      a tap or short drag on a fruit cuts it, for this run\n"
         "  --bench             measure start-up, frames, idle CPU, memory and autoplay speed headless\n"
         "                      and print them on one bench: line\n"
         "  --record FILE       write the sitting to FILE as it goes, to be played again with --replay\n"
         "  --replay FILE       play a recorded sitting again, headless (with --windowed: in a window), on a\n"
         "                      store in memory holding the recorded keys (with --data-dir: in an empty DIR)\n"
         "  --first-frame-stamp print first_frame: unix_ms=... once the window shows its first frame\n"
         "  --verbose           print debug messages\n"
         "  --help              print this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  ProgramOptions& o = r.options;
  bool skillGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--windowed") o.fullscreen = false, o.windowed = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--bench") o.bench = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--trace-saves") o.traceSaves = true;
    else if (a == "--reduced-motion") o.reducedMotion = true;
    else if (a == "--easy-slicing") o.easySlicing = true;
    else if (a == "--text-size") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.textSize) || !(o.textSize == 100 || o.textSize == 125 || o.textSize == 150)) {
        r.error = "--text-size takes 100, 125 or 150, not '" + v + "'";
        return r;
      }
    }
    else if (a == "--first-frame-stamp") o.firstFrameStamp = true;
    else if (a == "--frames") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.frames) || o.frames < 0) { r.error = "--frames takes a whole number of 0 or more, not '" + v + "'"; return r; }
    } else if (a == "--days") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.days) || o.days < 1) { r.error = "--days takes a whole number of 1 or more, not '" + v + "'"; return r; }
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint64_t s = 0;
      if (!ParseNumber(v, s)) { r.error = "--seed takes a whole number of 0 or more, not '" + v + "'"; return r; }
      o.seed = s;
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!ParseSize(v, o.width, o.height)) { r.error = "--size takes WIDTHxHEIGHT, each 64 to 16384, not '" + v + "'"; return r; }
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) { r.error = "--data-dir needs a folder"; return r; }
    } else if (a == "--assets") {
      if (!value(o.assetDir)) return r;
      if (o.assetDir.empty()) { r.error = "--assets needs a folder"; return r; }
    } else if (a == "--skill") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.skill) || !(o.skill >= 0 && o.skill <= 1)) {
        r.error = "--skill takes a number from 0 to 1, not '" + v + "'";
        return r;
      }
      skillGiven = true;
    } else if (a == "--report") {
      if (!value(o.report)) return r;
      if (o.report.empty()) { r.error = "--report needs a file name"; return r; }
    } else if (a == "--orders") {
      if (!value(o.orders)) return r;
      if (o.orders.empty()) { r.error = "--orders needs a file name"; return r; }
    } else if (a == "--sittings") {
      if (!value(v)) return r;
      if (!ParseSittings(v, o.sittingMinutes, o.sittingHours)) {
        r.error = "--sittings takes MINUTES:HOURS, minutes above 0 (up to a week) and hours of 0 or more (up to a "
                  "year), not '" + v + "'";
        return r;
      }
    } else if (a == "--replay-below") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.replayBelow) || !(o.replayBelow > 0 && o.replayBelow <= 1)) {
        r.error = "--replay-below takes a rating above 0 and up to 1, not '" + v + "'";
        return r;
      }
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
      if (o.scene != "game" && o.scene != "demo") { r.error = "--scene takes game or demo, not '" + o.scene + "'"; return r; }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (o.screenshot.empty()) { r.error = "--screenshot needs a file name"; return r; }
    } else if (a == "--screenshot-at") {
      if (!value(v)) return r;
      int64_t frame = 0;
      std::string file;
      if (!ParseFrameFile(v, frame, file)) {
        r.error = "--screenshot-at takes FRAME:FILE, FRAME a whole number of 1 or more, not '" + v + "'";
        return r;
      }
      o.screenshotsAt.emplace_back(frame, std::move(file));
    } else if (a == "--language") {
      if (!value(v)) return r;
      if (!ParseLanguage(v, o.language)) {
        r.error = "--language takes a language code such as en or pt-br, not '" + v + "'";
        return r;
      }
    } else if (a == "--record") {
      if (!value(o.record)) return r;
      if (o.record.empty()) { r.error = "--record needs a file name"; return r; }
    } else if (a == "--replay") {
      if (!value(o.replay)) return r;
      if (o.replay.empty()) { r.error = "--replay needs a file name"; return r; }
    } else if (a == "--tour") {
      o.tour = true;
    } else if (a == "--tour-out") {
      if (!value(o.tourOut)) return r;
      if (o.tourOut.empty()) { r.error = "--tour-out needs a file name prefix"; return r; }
    } else if (a == "--tour-idle") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.tourIdleSeconds) || !(o.tourIdleSeconds > 0 && o.tourIdleSeconds <= 600)) {
        r.error = "--tour-idle takes seconds above 0, up to 600, not '" + v + "'";
        return r;
      }
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  if (o.tour && o.autoplay) r.error = "--tour and --autoplay cannot be given together: both drive the pointer";
  else if (!o.report.empty() && !o.autoplay) r.error = "--report needs --autoplay";
  else if (!o.orders.empty() && !o.autoplay) r.error = "--orders needs --autoplay";
  else if (o.sittingMinutes > 0 && !o.autoplay) r.error = "--sittings needs --autoplay";
  else if (o.sittingMinutes > 0 && !o.headless) r.error = "--sittings needs --headless: its hours pass on a simulated clock";
  // Its stored moments follow the simulated clock, hours ahead of the real one: in the player's own folder they
  // would hold back the gift and the video offer of the next real game.
  else if (o.sittingMinutes > 0 && o.dataDir.empty())
    r.error = "--sittings needs a data folder of its own (--data-dir DIR): the moments it stores lie ahead of the real clock";
  else if (o.sittingMinutes > 0 && !o.record.empty())
    r.error = "--sittings and --record cannot be given together: a recording holds one sitting, played as one";
  else if (skillGiven && !o.autoplay) r.error = "--skill needs --autoplay";
  else if (o.replayBelow > 0 && !o.autoplay) r.error = "--replay-below needs --autoplay";
  else if (o.tour && o.scene != "game") r.error = "--tour needs --scene game";
  else if (o.tourIdleSeconds > 0 && !o.tour) r.error = "--tour-idle needs --tour";
  // Headless frames follow one another without a pause: idle CPU is a window's figure.
  else if (o.tourIdleSeconds > 0 && o.headless) r.error = "--tour-idle needs a window: it measures the CPU a still screen takes";
  else if (o.tour && !o.record.empty())
    r.error = "--tour and --record cannot be given together: the tour sets the game's state by hand, which a "
              "replay cannot do";
  else if (!o.replay.empty() && (o.autoplay || o.tour || !o.record.empty() || o.seed || o.days > 0 ||
                                 !o.language.empty() || o.scene != "game" || o.noAds || o.textSize > 0 ||
                                 o.reducedMotion || o.easySlicing))
    r.error = "--replay plays the recorded sitting as it was: it takes no --autoplay, --tour, --record, --seed, "
              "--days, --language, --scene, --no-ads, --text-size, --reduced-motion or --easy-slicing";
  return r;
}

}  // namespace jb
