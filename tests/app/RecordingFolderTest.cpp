// The game's own recordings: named by the moment each began, so their names sort by age; the oldest removed once
// all of them together hold more than half an hour of play, never the one being written, and nothing else in the
// folder touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RecordingFolder.h"
#include "app/ReplayFile.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

// A small recording holding `minutes` of play in a few long frames.
void WriteRecording(const std::string& path, int minutes) {
  ReplayHeader header;
  header.language = "en";
  header.width = 540, header.height = 960;
  ReplayWriter w;
  ASSERT_TRUE(w.Open(path, header)) << w.error();
  for (int i = 1; i <= minutes; ++i) w.Frame({.number = i, .seconds = 60, .input = Input::State{}, .changes = {}, .wall = {}});
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecordingFolder, NamesSortByAgeAndNeverMeetAFileThere) {
  test::TempFolder data;
  RecordingFolder folder(data / RecordingFolder::kName);
  const std::string first = folder.NewFile(1.8e9);
  WriteRecording(first, 1);
  const std::string sameSecond = folder.NewFile(1.8e9);
  RecordingFolder otherRun(data / RecordingFolder::kName);  // another run of the game, in the same second
  WriteRecording(sameSecond, 1);
  const std::string third = otherRun.NewFile(1.8e9);
  const std::string later = folder.NewFile(1.8e9 + 3600);
  EXPECT_EQ(fs::path(first).filename(), "recording-20270115-080000-001.replay");
  EXPECT_LT(first, sameSecond);
  EXPECT_LT(sameSecond, third);
  EXPECT_LT(third, later);
  EXPECT_EQ(RecordingFolder::PlaySeconds(first), 60);
}

TEST(RecordingFolder, TheOldestGoOnceAllHoldMoreThanHalfAnHour) {
  test::TempFolder data;
  const fs::path dir = data.path() / RecordingFolder::kName;
  fs::create_directories(dir);
  WriteRecording((dir / "recording-20270101-080000-001.replay").string(), 10);
  WriteRecording((dir / "recording-20270101-090000-001.replay").string(), 10);
  WriteRecording((dir / "recording-20270101-100000-001.replay").string(), 15);
  WriteRecording((dir / "mine.replay").string(), 40);  // the player's own, not the game's
  std::ofstream(dir / "notes.txt") << "the bug shows on day 3";
  const std::string current = (dir / "recording-20270101-110000-001.replay").string();
  WriteRecording(current, 0);

  struct Case {
    double currentMinutes;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      // 35 minutes in all: the oldest goes, 25 are left.
      {0, {"mine.replay", "notes.txt", "recording-20270101-090000-001.replay", "recording-20270101-100000-001.replay",
           "recording-20270101-110000-001.replay"}},
      {5, {"mine.replay", "notes.txt", "recording-20270101-090000-001.replay", "recording-20270101-100000-001.replay",
           "recording-20270101-110000-001.replay"}},
      // The one being written grows: the next oldest goes too.
      {10, {"mine.replay", "notes.txt", "recording-20270101-100000-001.replay", "recording-20270101-110000-001.replay"}},
      // Alone past the limit, the one being written stays.
      {45, {"mine.replay", "notes.txt", "recording-20270101-110000-001.replay"}},
  };
  RecordingFolder folder(dir.string());
  for (const Case& c : cases) {
    folder.Trim(current, c.currentMinutes * 60);
    EXPECT_EQ(Names(dir), c.left) << "with " << c.currentMinutes << " minutes being written";
  }
}

}  // namespace
}  // namespace jb
