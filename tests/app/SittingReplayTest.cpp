// A sitting's recordings played again in the same process, as a player's bug report is: the recording the game
// begins at a return to the menu carries the store, the generator and the frame time of that moment, so its
// replay plays the rest of the sitting's days as they were played; the window's focus changes are kept with the
// frame they came before and told to the scene again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/ProgramObserver.h"
#include "app/RecordingFolder.h"
#include "app/ReplayFile.h"
#include "platform/core/Scene.h"
#include "platform/storage/TempFolder.h"
#include "session/GameManager.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

// Notes each ended day; with `homeAfter` set, sends the player back to the menu that many frames after the first
// day ended, in the middle of the next.
class Days : public ProgramObserver {
 public:
  Days(std::vector<std::string>& days, int64_t homeAfter) : days_(days), homeAfter_(homeAfter) {}
  void AfterFrame(Program& program) override {
    if (firstEndedAt_ < 0 || homeAfter_ < 0 || program.frames() != firstEndedAt_ + homeAfter_) return;
    if (GameManager* gm = program.scene().FindObjectOfType<GameManager>()) gm->ReturnToMenu();
  }
  void OnDayEnded(Program& program, const GameManager& gm) override {
    if (firstEndedAt_ < 0) firstEndedAt_ = program.frames();
    char line[160];
    std::snprintf(line, sizeof line, "day=%d happy=%d normal=%d money=%.2f fruit=%d step=%d", gm.Day(),
                  gm.happyClients, gm.regularClients, static_cast<double>(gm.Money()), gm.FruitAmmount(),
                  gm.TutorialStep());
    days_.push_back(line);
  }

 private:
  std::vector<std::string>& days_;
  int64_t homeAfter_;
  int64_t firstEndedAt_ = -1;
};

// The window loses its focus and gets it back before frame `at`, as the platform tells the scene.
class Unfocus : public ProgramObserver {
 public:
  explicit Unfocus(int64_t at) : at_(at) {}
  void BeforeFrame(Program& program) override {
    if (program.frames() + 1 != at_) return;
    program.scene().SendApplicationFocus(false);
    program.scene().SendApplicationFocus(true);
  }

 private:
  int64_t at_;
};

int RunSitting(const std::vector<std::string>& args, std::vector<std::string>& days, int64_t homeAfter = -1,
               int64_t unfocusAt = -1) {
  Program program(args);
  program.AddObserver(std::make_unique<Days>(days, homeAfter));
  if (unfocusAt > 0) program.AddObserver(std::make_unique<Unfocus>(unfocusAt));
  if (program.Start())
    while (program.Tick()) {
    }
  return program.Finish();
}

TEST(SittingReplay, TheRecordingBegunAtAReturnToTheMenuReplaysTheRestOfTheSitting) {
  test::TempFolder data;
  std::vector<std::string> played;
  ASSERT_EQ(RunSitting({"--headless", "--autoplay", "--days", "3", "--seed", "4", "--data-dir", data.path().string(),
                 "--record", data / "whole.replay"},
                played, 600, 200),
            0);
  ASSERT_EQ(played.size(), 3u);
  // The focus changes are kept with the frame they came before, in their order, and sent again by the replay.
  const ReplayReading reading = ReadReplay(data / "whole.replay", DigestFolder(JUICEBAR_SOURCE_ASSETS));
  ASSERT_TRUE(reading.error.empty()) << reading.error;
  ASSERT_GE(reading.frames.size(), 200u);
  const std::vector<WindowChange> lostAndBack = {{WindowChange::Kind::Focus, false}, {WindowChange::Kind::Focus, true}};
  EXPECT_EQ(reading.frames[199].changes, lostAndBack);

  std::vector<std::string> recordings;
  for (const auto& entry : fs::directory_iterator(data.path() / RecordingFolder::kName))
    recordings.push_back(entry.path().string());
  std::sort(recordings.begin(), recordings.end());
  ASSERT_EQ(recordings.size(), 2u) << "one at the start, one at the return to the menu";

  std::vector<std::string> whole, fromMenu;
  // The return to the menu came from this test, not from the input: the whole sitting's replay is sent back at
  // the same frame.
  EXPECT_EQ(RunSitting({"--replay", data / "whole.replay"}, whole, 600), 0);
  EXPECT_EQ(whole, played);
  EXPECT_EQ(RunSitting({"--replay", recordings[1]}, fromMenu), 0);
  // The day left for the menu is played again from its start: the days after the first.
  EXPECT_EQ(fromMenu, std::vector<std::string>(played.begin() + 1, played.end()));
}

}  // namespace
}  // namespace jb
