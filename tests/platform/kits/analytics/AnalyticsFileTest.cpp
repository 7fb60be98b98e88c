// The analytics kit: events as JSON lines, the file in the data folder, its rotation before 1 MiB, and a file
// that cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/analytics/FileAnalyticsSink.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsEventLine, EventsAreWrittenAsOneJsonLineWithTheirParametersInOrder) {
  // Pairs an event with the exact text expected, so key order, spacing and escaping are all part
  // of the check.
  struct Case {
    AnalyticsEvent event;
    std::string line;
  };
  // Custom parameters keep the order of the With calls, and an event without any still writes an
  // empty object. The float 12.3f must come out as 12.3, not as the longer decimal that widening
  // it to double would show.
  const std::vector<Case> cases = {
      {AnalyticsEvent::LevelStart("LEVEL_START", 3),
       R"({"event":"level_start","parameters":{"level_name":"LEVEL_START","level_index":3},"custom":{}})"},
      {AnalyticsEvent::AdStart(true, AdvertisingNetwork::LocalTest).With("Day", 3).With("Money", 12.3f).With("Fruits", 40),
       R"({"event":"ad_start","parameters":{"rewarded":true,"network":"local_test"},)"
       R"("custom":{"Day":3,"Money":12.3,"Fruits":40}})"},
      {AnalyticsEvent::AdStart(false, AdvertisingNetwork::LocalTest, "video"),
       R"({"event":"ad_start","parameters":{"rewarded":false,"network":"local_test","placement_id":"video"},)"
       R"("custom":{}})"},
      // Texts are escaped; a real that is not a number cannot be written as one.
      {AnalyticsEvent::LevelStart("a \"b\"\n\\", -1).With("x", std::numeric_limits<float>::quiet_NaN()).With("y", "z"),
       R"({"event":"level_start","parameters":{"level_name":"a \"b\"\n\\","level_index":-1},)"
       R"("custom":{"x":null,"y":"z"}})"},
  };
  // Without a time argument the line has no "time" key at all.
  for (const Case& c : cases) EXPECT_EQ(ToJsonLine(c.event), c.line);
  // With a time, that key comes first, in UTC and whole seconds: 1.8e9 is 08:00:00 and the extra
  // 0.75 s is dropped, not rounded up.
  EXPECT_EQ(ToJsonLine(AnalyticsEvent::LevelStart("LEVEL_END", 1), 1.8e9 + 0.75),
            R"({"time":"2027-01-15T08:00:00Z","event":"level_start",)"
            R"("parameters":{"level_name":"LEVEL_END","level_index":1},"custom":{}})");
}

class FileAnalyticsSinkTest : public ::testing::Test {
 protected:
  // Each test gets a folder named after itself, so tests do not meet in one file. What an earlier
  // run left is removed, and the folder is not made again here: a test that writes into it before
  // the sink does has to create it.
  void SetUp() override {
    folder = fs::path(JUICEBAR_TEST_BINARY_DIR) / "analytics" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
  }
  // A missing or unreadable file gives an empty list rather than a failure. Line ends are
  // stripped, and the newline after the last event does not add an empty entry.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  test::SteppedScene world;  // the engine's clock, at 1.8e9 (2027-01-15 08:00 UTC)
  // Set in SetUp because it depends on the name of the running test.
  fs::path folder;
};

TEST_F(FileAnalyticsSinkTest, EachEventIsAppendedWithTheMomentOfTheClock) {
  {
    FileAnalyticsSink sink(folder);  // the folder is made when missing
    sink.Send(AnalyticsEvent::LevelStart("LEVEL_START", 1));
    // 61 s carry the time over a minute, from 08:00:00 to 08:01:01. The clock is not moved again,
    // so the event of the next run has that time too.
    world.clock().Advance(61);
    sink.Send(AnalyticsEvent::LevelStart("LEVEL_END", 1));
  }
  // The first sink has gone out of scope by now, as at the end of a run. The new one must add to
  // the file it finds, not empty it.
  FileAnalyticsSink nextRun(folder);
  nextRun.Send(AnalyticsEvent::LevelStart("LEVEL_START", 2));
  EXPECT_EQ(Lines(folder / "analytics.jsonl"),
            (std::vector<std::string>{
                R"({"time":"2027-01-15T08:00:00Z","event":"level_start","parameters":{"level_name":"LEVEL_START","level_index":1},"custom":{}})",
                R"({"time":"2027-01-15T08:01:01Z","event":"level_start","parameters":{"level_name":"LEVEL_END","level_index":1},"custom":{}})",
                R"({"time":"2027-01-15T08:01:01Z","event":"level_start","parameters":{"level_name":"LEVEL_START","level_index":2},"custom":{}})",
            }))
      << "a later run adds to the same file";
  EXPECT_FALSE(nextRun.hadWriteFailure());
}

TEST_F(FileAnalyticsSinkTest, AFileAboutToPassOneMebibyteIsMovedAsideAndANewOneStarted) {
  FileAnalyticsSink sink(folder);
  const AnalyticsEvent event = AnalyticsEvent::LevelStart("LEVEL_START", 7);
  // The newline counts towards the file size, hence the + 1. The clock stands still from here on,
  // so all three sends write lines of just this length; a step between them could break the sums
  // below only by changing that length.
  const uintmax_t lineBytes = ToJsonLine(event, Time::UtcUnixNow()).size() + 1;
  // The test puts files in place before the sink has written anything, so it has to make the
  // folder itself.
  fs::create_directories(folder);
  fs::path older = folder / "analytics.jsonl.1";
  // An older file is already there, to show that the rotation replaces it. The temporary stream is
  // closed at the end of the statement, so the text is on disk before the sink runs.
  std::ofstream(older) << "an old file, replaced\n";

  // Filled so that exactly one more line fits.
  const std::string filler = std::string(FileAnalyticsSink::kMaxBytes - 2 * lineBytes - 1, 'x') + "\n";
  std::ofstream(folder / "analytics.jsonl", std::ios::binary) << filler;
  sink.Send(event);
  EXPECT_EQ(fs::file_size(folder / "analytics.jsonl"), FileAnalyticsSink::kMaxBytes - lineBytes)
      << "still room: appended";
  sink.Send(event);
  EXPECT_EQ(fs::file_size(folder / "analytics.jsonl"), FileAnalyticsSink::kMaxBytes) << "exactly full is allowed";
  // The size is checked before writing: the line that would not fit goes whole into the new file,
  // and none is split between the two.
  sink.Send(event);
  EXPECT_EQ(fs::file_size(folder / "analytics.jsonl"), lineBytes) << "the next line starts a new file";
  EXPECT_EQ(fs::file_size(older), FileAnalyticsSink::kMaxBytes) << "the full file became the older one";
  // Its first line is the filler, so the full file was moved with its content and the text put
  // there at the start is gone.
  EXPECT_EQ(Lines(older).front(), filler.substr(0, filler.size() - 1));
  EXPECT_FALSE(fs::exists(folder / "analytics.jsonl.2")) << "only one older file is kept";
}

TEST_F(FileAnalyticsSinkTest, AFileThatCannotBeWrittenWarnsOnceAndLaterEventsAreStillTried) {
  // A directory of that name makes opening the file for writing fail, without relying on
  // permissions.
  fs::create_directories(folder / "analytics.jsonl");  // a folder where the file should be
  FileAnalyticsSink sink(folder);
  LogCapture log;
  // Three failed sends, one warning: the failure is remembered, so a lasting fault does not fill
  // the log.
  for (int i = 0; i < 3; ++i) sink.Send(AnalyticsEvent::LevelStart("LEVEL_START", i));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("analytics.jsonl"));
  EXPECT_TRUE(sink.hadWriteFailure());

  // The same sink goes on being used, so it has to try the path again on each send instead of
  // giving up after the first failure.
  fs::remove_all(folder / "analytics.jsonl");
  sink.Send(AnalyticsEvent::LevelStart("LEVEL_START", 9));
  // One line, not four: the events that failed are lost and are not written later.
  EXPECT_EQ(Lines(folder / "analytics.jsonl").size(), 1u) << "once the file can be written, events go in again";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace jb
