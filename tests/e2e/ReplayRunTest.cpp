// Replays, run as a player or a bug report's reader runs them: a sitting recorded with --record and the one the
// game recorded on its own play again to the same day lines, byte for byte; a file cut short plays up to its last
// whole frame and says so; a file damaged in its middle, of another format or made with other content is refused
// with exit 2 and a message saying which.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/ReplayFile.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using e2e::ReadAll;
using e2e::RunProgram;

// The day lines of a run's output, as printed.
std::string DayLines(const std::string& out) {
  std::istringstream in(out);
  std::string days;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("day=", 0) == 0) days += line + "\n";
  return days;
}

void WriteAll(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// One recorded sitting of five autoplayed days, shared by the tests: it takes a while to play.
class ReplayRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new test::TempFolder;
    recorded_ = new e2e::ProgramOutput(RunProgram(*scratch_, {"--headless", "--autoplay", "--days", "5", "--seed", "11",
                                                              "--data-dir", *scratch_ / "data", "--record",
                                                              *scratch_ / "sitting.replay"}));
  }
  static void TearDownTestSuite() {
    delete recorded_;
    delete scratch_;
    recorded_ = nullptr;
    scratch_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(recorded_->exitCode, 0) << recorded_->err;
  }
  static std::string Recording() { return *scratch_ / "sitting.replay"; }

  static inline test::TempFolder* scratch_ = nullptr;
  static inline e2e::ProgramOutput* recorded_ = nullptr;
  test::TempFolder run_;
};

TEST_F(ReplayRun, BothRecordingsOfASittingPlayAgainToTheSameDayLines) {
  const std::string days = DayLines(recorded_->out);
  ASSERT_EQ(std::count(days.begin(), days.end(), '\n'), 5) << recorded_->out;

  const e2e::ProgramOutput replayed = RunProgram(run_, {"--replay", Recording()});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(DayLines(replayed.out), days);

  // The game's own recording of the same sitting, in the data folder.
  std::vector<fs::path> own;
  for (const auto& entry : fs::directory_iterator(scratch_->path() / "data" / "recordings")) own.push_back(entry.path());
  ASSERT_EQ(own.size(), 1u);
  const e2e::ProgramOutput fromOwn = RunProgram(run_, {"--replay", own[0].string()});
  EXPECT_EQ(fromOwn.exitCode, 0) << fromOwn.err;
  EXPECT_EQ(DayLines(fromOwn.out), days);

  // A replay keeps to a store in memory: nothing is left beside it, and asked for a folder holding progress, it
  // refuses to write over it.
  EXPECT_FALSE(fs::exists(run_.path() / "recordings"));
  const e2e::ProgramOutput overProgress =
      RunProgram(run_, {"--replay", Recording(), "--data-dir", (scratch_->path() / "data").string()});
  EXPECT_EQ(overProgress.exitCode, 2);
  EXPECT_NE(overProgress.err.find("already holds a player's progress"), std::string::npos) << overProgress.err;
}

TEST_F(ReplayRun, AFileCutShortPlaysUpToItsLastWholeFrameAndSaysSo) {
  const std::string whole = ReadAll(Recording());
  const std::string cut = run_ / "cut.replay";
  // The crash fell in the middle of a frame's line, a little after the third day ended.
  WriteAll(cut, whole.substr(0, whole.find('\n', whole.size() * 7 / 10) + 10));
  const e2e::ProgramOutput replayed = RunProgram(run_, {"--replay", cut});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_NE(replayed.err.find("was cut short"), std::string::npos) << replayed.err;
  const std::string days = DayLines(replayed.out);
  EXPECT_FALSE(days.empty());
  EXPECT_EQ(DayLines(recorded_->out).rfind(days, 0), 0u) << "the days it got to, as they were:\n" << days;
  EXPECT_LT(days.size(), DayLines(recorded_->out).size());
}

TEST_F(ReplayRun, ADamagedForeignOrOtherContentFileIsRefusedSayingWhich) {
  const std::string whole = ReadAll(Recording());
  std::string damaged = whole;
  damaged[damaged.find("frame 100 ") + 7] = '9';
  WriteAll(run_ / "damaged.replay", damaged);
  WriteAll(run_ / "format.replay", ReplayLine("juicebar-replay 1") + whole.substr(whole.find('\n') + 1));
  WriteAll(run_ / "notes.replay", "day=1 orders=1\n");

  // The same game with one content file changed by a byte.
  fs::copy(JUICEBAR_SOURCE_ASSETS, run_.path() / "assets", fs::copy_options::recursive);
  fs::path changed;
  for (const auto& entry : fs::recursive_directory_iterator(run_.path() / "assets" / "content"))
    if (entry.path().extension() == ".json") changed = entry.path();
  ASSERT_FALSE(changed.empty());
  std::ofstream(changed, std::ios::app) << "\n";

  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"damaged in its middle", {"--replay", run_ / "damaged.replay"}, "is damaged at line"},
      {"of another format", {"--replay", run_ / "format.replay"}, "is of format"},
      {"no recording at all", {"--replay", run_ / "notes.replay"}, "is not a juicebar recording"},
      {"missing", {"--replay", run_ / "none.replay"}, "cannot read the recording"},
      {"made with other content", {"--replay", Recording(), "--assets", (run_.path() / "assets").string()},
       "was made with other content"},
  };
  for (const Case& c : cases) {
    const e2e::ProgramOutput r = RunProgram(run_, c.args);
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_TRUE(DayLines(r.out).empty()) << c.what;
  }
}

}  // namespace
}  // namespace jb
