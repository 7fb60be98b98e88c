// The program as an object, as its observers see it: set-up, each frame, each ended day and the end, in that
// order; an observer that stops the run before a frame keeps that frame from running; a program that cannot
// start says why.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/ProgramObserver.h"
#include "platform/kits/analytics/AnalyticsSink.h"
#include "platform/storage/TempFolder.h"
#include "session/GameManager.h"

namespace jb {
namespace {

struct Seen {
  std::vector<std::string> moments;  // "start", "finish", "day N": the moments other than the frames
  int64_t before = 0, after = 0;     // frames announced before and after they ran
  int64_t stopBefore = -1;           // stop the run before the frame after this many
  bool afterCountedEachFrame = true;
};

class Watcher : public ProgramObserver {
 public:
  explicit Watcher(Seen& seen) : seen_(seen) {}
  void OnStart(Program& program) override { seen_.moments.push_back("start " + std::to_string(program.frames())); }
  void BeforeFrame(Program& program) override {
    ++seen_.before;
    if (program.frames() == seen_.stopBefore) program.Stop(5);
  }
  void AfterFrame(Program& program) override {
    ++seen_.after;
    if (program.frames() != seen_.after) seen_.afterCountedEachFrame = false;
  }
  void OnDayEnded(Program&, const GameManager& gm) override {
    seen_.moments.push_back("day " + std::to_string(gm.Day()));
  }
  void OnFinish(Program& program) override { seen_.moments.push_back("finish " + std::to_string(program.frames())); }

 private:
  Seen& seen_;
};

// Runs the program as main() does, with a watcher added; its exit code.
int RunWatched(const std::vector<std::string>& args, Seen& seen) {
  Program program(args);
  program.AddObserver(std::make_unique<Watcher>(seen));
  if (program.Start())
    while (program.Tick()) {
    }
  return program.Finish();
}

class ProgramTest : public ::testing::Test {
 protected:
  std::vector<std::string> Args(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", data_.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  test::TempFolder data_;
};

TEST_F(ProgramTest, AnObserverSeesSetUpEachFrameAndTheEnd) {
  Seen seen;
  EXPECT_EQ(RunWatched(Args({"--frames", "20"}), seen), 0);
  EXPECT_EQ(seen.moments, (std::vector<std::string>{"start 0", "finish 20"}));
  EXPECT_EQ(seen.before, 20);
  EXPECT_EQ(seen.after, 20);
  EXPECT_TRUE(seen.afterCountedEachFrame) << "AfterFrame comes once a frame, with that frame counted";
}

TEST_F(ProgramTest, AStopBeforeAFrameKeepsItFromRunningAndGivesTheExitCode) {
  Seen seen;
  seen.stopBefore = 7;
  EXPECT_EQ(RunWatched(Args({"--frames", "20"}), seen), 5);
  EXPECT_EQ(seen.before, 8) << "the eighth frame was announced, then stopped";
  EXPECT_EQ(seen.after, 7);
  EXPECT_EQ(seen.moments.back(), "finish 7");
}

TEST_F(ProgramTest, EachEndedDayIsToldOnceAndTheDayReportEndsTheRun) {
  Seen seen;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunWatched(Args({"--autoplay", "--days", "2", "--frames", "200000"}), seen);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(err.find("is not set in the scene"), std::string::npos) << "the game's scene sets what it must: " << err;
  ASSERT_EQ(seen.moments.size(), 4u) << out;
  EXPECT_EQ(seen.moments[0], "start 0");
  EXPECT_EQ(seen.moments[1], "day 1");
  EXPECT_EQ(seen.moments[2], "day 2") << "the day report stopped the run, and the later observer still heard it";
  EXPECT_EQ(seen.moments[3], "finish " + std::to_string(seen.after)) << "no frame ran after the second day";
  EXPECT_NE(out.find("day=2 "), std::string::npos) << out;
  EXPECT_NE(out.find("summary: days=2 "), std::string::npos) << out;
}

// A host that watches the game's analytics (the web page's wake lock follows the day's start and end) gets
// every event instead of the program's own sink.
TEST_F(ProgramTest, AHostsAnalyticsSinkGetsTheGamesEvents) {
  struct Recording final : AnalyticsSink {
    std::vector<std::string> levels;
    void Send(const AnalyticsEvent& event) override {
      for (const AnalyticsParameter& p : event.parameters)
        if (p.name == "level_name") levels.push_back(std::get<std::string>(p.value));
    }
  } recording;
  testing::internal::CaptureStdout();
  Program program(Args({"--autoplay", "--days", "1", "--frames", "100000"}));
  program.SetAnalyticsSink(&recording);
  ASSERT_TRUE(program.Start());
  while (program.Tick()) {
  }
  EXPECT_EQ(program.Finish(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(recording.levels, (std::vector<std::string>{"LEVEL_START", "LEVEL_END"}));
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "analytics.jsonl") &&
               std::filesystem::file_size(data_.path() / "analytics.jsonl") > 0)
      << "the events went to the host's sink, not to the program's file";
}

TEST_F(ProgramTest, AProgramThatCannotStartSaysWhyAndTellsNoMoment) {
  Seen seen;
  Program program({"--headless", "--frames", "many"});
  program.AddObserver(std::make_unique<Watcher>(seen));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(program.Start());
  EXPECT_FALSE(program.Tick());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(program.Finish(), 2);
  EXPECT_NE(program.error().find("--frames"), std::string::npos) << program.error();
  EXPECT_NE(err.find(program.error()), std::string::npos) << err;
  EXPECT_TRUE(seen.moments.empty());
}

}  // namespace
}  // namespace jb
