// The built program run as a player or a script runs it: five autoplayed days from a fresh data folder, with the
// progress read back from the store after the process has ended; the pictures of --screenshot-at and --tour;
// and the command lines it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/storage/KeyValueStore.h"
#include "session/StoredMoment.h"
#include "ProgramRun.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using e2e::ProgramOutput;
using e2e::ReadAll;
using e2e::RunProgram;


bool IsPng(const std::string& file) {
  const std::string bytes = ReadAll(file);
  return bytes.size() > 100 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

struct DayLine {
  int day = 0;
  double money = 0;
  int fruit = 0;
  int step = 0;
};

std::vector<DayLine> DayLines(const std::string& out) {
  static const std::regex line(R"(^day=(\d+) .* money=(-?[0-9.]+) fruit=(-?\d+) step=(\d+)$)");
  std::vector<DayLine> days;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line))
      days.push_back({std::stoi(m[1]), std::stod(m[2]), std::stoi(m[3]), std::stoi(m[4])});
  }
  return days;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(e2e::ProgramPath())) << e2e::ProgramPath() << " is not built";
  }
  test::TempFolder scratch_;
  test::TempFolder data_;
};

// Five days from nothing: each day line follows the one before, and what the store holds once the process has
// gone is what the last line printed; a second run starts from it and plays day 6.
TEST_F(ProgramRun, FiveAutoplayedDaysAreStoredAsTheDayLinesSay) {
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "5", "--seed", "11", "--data-dir",
                                        data_.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<DayLine> days = DayLines(run.out);
  ASSERT_EQ(days.size(), 5u) << run.out;
  for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i].day, static_cast<int>(i) + 1) << run.out;
  EXPECT_NE(run.out.find("summary: days=5 "), std::string::npos) << run.out;
  // The tutorial is over by the end of day 5, and the money moved.
  EXPECT_GE(days.back().step, 5) << run.out;
  EXPECT_NE(days.back().money, days.front().money) << run.out;

  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(data_.path().string());
    const DayLine& last = days.back();
    EXPECT_EQ(store->GetInt("Day", -1), last.day);
    EXPECT_NEAR(store->GetFloat("Money", -1), last.money, 0.006);
    EXPECT_EQ(store->GetInt("FruitAmmount", -1), last.fruit);
    EXPECT_EQ(store->GetInt("TutorialStep", -1), last.step);
  }

  const ProgramOutput next = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "1", "--seed", "12", "--data-dir",
                                         data_.path().string()});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const std::vector<DayLine> sixth = DayLines(next.out);
  ASSERT_EQ(sixth.size(), 1u) << next.out;
  EXPECT_EQ(sixth[0].day, 6) << next.out;
}

struct SittingLine {
  int sitting = 0;
  int storedDay = 0;
  size_t daysBefore = 0;  // day lines printed before it
};

// Thirty days in sittings of four minutes eight hours apart: a gift waits at every return (one is due every six
// hours), each sitting starts from the last ended day (the day cut short is taken back and played again, never
// skipped nor counted twice), and the moments stored follow the simulated clock, hours past the real one.
TEST_F(ProgramRun, SittingsMeetAGiftAtEachReturnAndTakeBackTheDayCutShort) {
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "30", "--seed", "4", "--skill",
                                        "0.5", "--sittings", "4:8", "--data-dir", data_.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<DayLine> days = DayLines(run.out);
  ASSERT_EQ(days.size(), 30u) << run.out;
  for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i].day, static_cast<int>(i) + 1) << run.out;

  std::vector<SittingLine> sittings;
  {
    static const std::regex line(R"(^sitting=(\d+) stored_day=(\d+) .*$)");
    std::istringstream in(run.out);
    size_t dayLines = 0;
    for (std::string text; std::getline(in, text);) {
      std::smatch m;
      if (std::regex_match(text, m, line)) sittings.push_back({std::stoi(m[1]), std::stoi(m[2]), dayLines});
      else if (text.rfind("day=", 0) == 0) ++dayLines;
    }
  }
  ASSERT_GE(sittings.size(), 3u) << run.out;
  for (size_t i = 0; i < sittings.size(); ++i) {
    EXPECT_EQ(sittings[i].sitting, static_cast<int>(i) + 2) << run.out;
    EXPECT_EQ(sittings[i].storedDay, static_cast<int>(sittings[i].daysBefore)) << run.out;
  }
  const std::smatch summary = [&] {
    std::smatch m;
    std::regex_search(run.out, m, std::regex(R"(summary: .* gifts=(\d+) .* sittings=(\d+))"));
    return m;
  }();
  ASSERT_FALSE(summary.empty()) << run.out;
  const int sat = std::stoi(summary[2]);
  EXPECT_EQ(sat, static_cast<int>(sittings.size()) + 1) << run.out;
  EXPECT_GE(std::stoi(summary[1]), sat) << run.out;  // the first launch's gift and one at each return

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(data_.path().string());
  EXPECT_EQ(store->GetInt("Day", -1), 30);
  const std::optional<double> lastLogin = moment::Parse(store->GetString("LastLogin", ""));
  ASSERT_TRUE(lastLogin.has_value());
  EXPECT_GT(*lastLogin, SteppedClock::SystemUnixNow() + 8.0 * 3600 * (sat - 1) - 60);
}

// The sittings move the stored moments ahead of the real clock: never in the player's own folder.
TEST_F(ProgramRun, SittingsRequireADataFolderOfTheirOwn) {
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "1", "--sittings", "20:8"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("day="), std::string::npos) << run.out;
}

TEST_F(ProgramRun, ScreenshotAtWritesEachChosenFrame) {
  const std::string early = scratch_ / "early.png", late = scratch_ / "late.png", same = scratch_ / "same.png";
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--frames", "30", "--seed", "1", "--data-dir",
                                        data_.path().string(), "--screenshot-at", "30:" + late, "--screenshot-at",
                                        "2:" + early, "--screenshot-at", "2:" + same});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsPng(early));
  EXPECT_TRUE(IsPng(late));
  EXPECT_TRUE(IsPng(same));
  EXPECT_EQ(ReadAll(early), ReadAll(same));
  EXPECT_NE(ReadAll(early), ReadAll(late));
}

// A frame the run never reaches is a missing picture, and the run says so rather than ending well.
TEST_F(ProgramRun, ScreenshotAtPastTheLastFrameFails) {
  const std::string never = scratch_ / "never.png";
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--frames", "5", "--data-dir", data_.path().string(),
                                        "--screenshot-at", "6:" + never});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--screenshot-at 6:"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(never));
}

// The language of the command line is shown for the run, and the stored choice is left as it was.
TEST_F(ProgramRun, LanguageIsForTheRunOnly) {
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--frames", "10", "--language", "FR", "--data-dir",
                                        data_.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(data_.path().string());
  EXPECT_FALSE(store->HasKey("I18n_Lang"));
}

// The accessibility options change this run only; the player's stored choices stay as they were.
TEST_F(ProgramRun, AccessibilityOptionsAreForTheRunOnly) {
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(data_.path().string());
    store->SetInt("TextSize", 125);
    store->Save();
  }
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--frames", "10", "--text-size", "150",
                                                  "--reduced-motion", "--easy-slicing", "--data-dir",
                                                  data_.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(data_.path().string());
  EXPECT_EQ(store->GetInt("TextSize", 0), 125);
  EXPECT_FALSE(store->HasKey("ReducedMotion"));
  EXPECT_FALSE(store->HasKey("EasySlicing"));
}

// Each screen of the tour gets one picture, named by its number and screen, and the tour ends well.
TEST_F(ProgramRun, TourPicturesEveryScreen) {
  const std::string prefix = scratch_ / "en-";
  const ProgramOutput run = RunProgram(scratch_, {"--headless", "--seed", "1", "--data-dir", data_.path().string(), "--tour",
                                        "--tour-out", prefix});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const std::vector<std::string> screens = {"gift",         "gift-open",    "menu",           "settings",
                                            "start-popup",  "play-start",   "play",           "pause",
                                            "pause-leave",  "pause-settings", "day-end",      "shop",
                                            "shop-confirm", "video",        "advert",         "day-failed",
                                            "no-money",     "shop-in-game", "menu-from-prompt", "level-select",
                                            "start-popup-replay", "replay"};
  for (size_t i = 0; i < screens.size(); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%02zu-%s.png", i + 1, screens[i].c_str());
    EXPECT_TRUE(IsPng(prefix + name)) << name << "\n" << run.out;
  }
  // No missing picture and no text key on any of them.
  EXPECT_NE(run.out.find("tour: 22 pictures, 0 problems\n"), std::string::npos) << run.out;
}

struct RefusedLine {
  std::vector<std::string> args;
  std::string named;  // the option the message names
};

TEST_F(ProgramRun, BadValuesExit2NamingTheOption) {
  const std::vector<RefusedLine> cases = {
      {{"--screenshot-at", "0:a.png"}, "--screenshot-at"},
      {{"--screenshot-at", "12"}, "--screenshot-at"},
      {{"--screenshot-at", "12:"}, "--screenshot-at"},
      {{"--screenshot-at", "x:a.png"}, "--screenshot-at"},
      {{"--screenshot-at"}, "--screenshot-at"},
      {{"--language", "../en"}, "--language"},
      {{"--language", "e"}, "--language"},
      {{"--language", "zz"}, "--language"},  // well formed, but the assets have no such table
      {{"--tour", "--autoplay"}, "--tour"},
      {{"--tour-out", ""}, "--tour-out"},
      {{"--tour-idle", "10"}, "--tour-idle needs --tour"},
      {{"--tour", "--tour-idle", "10"}, "--tour-idle needs a window"},  // every case here is headless
      {{"--tour", "--tour-idle", "0"}, "--tour-idle takes"},
      {{"--tour", "--tour-idle", "nan"}, "--tour-idle takes"},
      {{"--text-size", "130"}, "--text-size takes 100, 125 or 150"},
      {{"--text-size", "1.5"}, "--text-size takes 100, 125 or 150"},
      {{"--text-size", ""}, "--text-size takes 100, 125 or 150"},
      {{"--text-size"}, "--text-size"},
      {{"--sittings", "20:8"}, "--sittings"},  // no --autoplay
      {{"--autoplay", "--sittings", "0:8"}, "--sittings"},
      {{"--autoplay", "--sittings", "20:-1"}, "--sittings"},
      {{"--autoplay", "--sittings", "20"}, "--sittings"},
      {{"--autoplay", "--sittings", "nan:8"}, "--sittings"},
      {{"--autoplay", "--sittings", "20:8", "--record", "a.replay"}, "--sittings"},
      {{"--record"}, "--record"},
      {{"--replay-below", "0.5"}, "--replay-below"},  // no --autoplay
      {{"--autoplay", "--replay-below", "0"}, "--replay-below"},
      {{"--autoplay", "--replay-below", "1.5"}, "--replay-below"},
      {{"--autoplay", "--replay-below", "nan"}, "--replay-below"},
      {{"--replay", ""}, "--replay"},
      {{"--tour", "--record", "a.replay"}, "--record"},
      {{"--replay", "a.replay", "--seed", "3"}, "--replay"},  // the recording holds its own seed
  };
  for (const RefusedLine& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", data_.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramOutput run = RunProgram(scratch_, args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace jb
