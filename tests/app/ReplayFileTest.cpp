// Replay files: written as a sitting goes and read back the same; a file cut short by a crash plays up to its
// last whole frame; a file damaged before its end, of another format or made with other content is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayFile.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

class ReplayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("juicebar-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "sitting.replay").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  static ReplayHeader Header() {
    ReplayHeader h;
    h.seed = 18446744073709551615ull;  // every bit of the seed survives
    h.content = "0123456789abcdef";
    h.options = {{"skill", "0.5"}};
    h.store = {{"Day", {'i', "4"}}, {"Money", {'r', "20.25"}}, {"LastLogin", {'t', "-8585000000000000000"}}};
    h.clockStart = 1.8e9 + 0.25;
    h.language = "de";
    h.width = 540;
    h.height = 960;
    h.random = {1u, 0xffffffffu, 3u, 4u};
    h.clockSeconds = 61.5;
    h.time = {.timeScale = 0, .deltaTime = 0, .unscaledDeltaTime = 1.0f / 60, .lastReal = 61.5, .scaledTime = 40.25,
              .unscaledTime = 61.5, .frames = 3690, .fixedSteps = 2012};
    h.process = {{"avatarIndex", "3"}};
    return h;
  }
  // Three frames: a tap that goes down and up within the second frame; before the third the window loses its
  // focus and gets it back, and the wall clock moves on by the time it stood in the background.
  void WriteThreeFrames() {
    ReplayWriter w;
    ASSERT_TRUE(w.Open(path_, Header())) << w.error();
    Input::State idle;
    Input::State tap = idle;
    tap.buttonDown[0] = tap.buttonUp[0] = true;
    tap.pointer = {123.456f, 1919.5f};
    using Kind = WindowChange::Kind;
    w.Frame({.number = 1, .seconds = 1.0 / 60, .input = idle, .changes = {}, .wall = {}});
    w.Frame({.number = 2, .seconds = 0.0171, .input = tap, .changes = {}, .wall = {}});
    w.Frame({.number = 3,
             .seconds = 1.0 / 60,
             .input = tap,
             .changes = {{Kind::Focus, false}, {Kind::Focus, true}, {Kind::Pause, true}},
             .wall = 1.8e9 + 30.125});
  }
  std::string Text() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  fs::path dir_;
  std::string path_;
};

TEST_F(ReplayFileTest, WhatIsWrittenIsReadBackFrameByFrame) {
  WriteThreeFrames();
  const ReplayReading r = ReadReplay(path_, "0123456789abcdef");
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_FALSE(r.cutShort);
  ASSERT_TRUE(r.header);
  EXPECT_EQ(r.header->seed, 18446744073709551615ull);
  EXPECT_EQ(r.header->store.at("Money").type, 'r');
  EXPECT_EQ(r.header->store.at("LastLogin").value, "-8585000000000000000");
  EXPECT_DOUBLE_EQ(r.header->clockStart, 1.8e9 + 0.25);
  EXPECT_EQ(r.header->language, "de");
  EXPECT_EQ(r.header->random, (Random::State{1u, 0xffffffffu, 3u, 4u}));
  EXPECT_EQ(r.header->clockSeconds, 61.5);
  EXPECT_EQ(r.header->time.scaledTime, 40.25);
  EXPECT_EQ(r.header->time.unscaledDeltaTime, 1.0f / 60);
  EXPECT_EQ(r.header->time.fixedSteps, 2012);
  EXPECT_EQ(r.header->process.at("avatarIndex"), "3");
  ASSERT_EQ(r.frames.size(), 3u);
  EXPECT_DOUBLE_EQ(r.frames[1].seconds, 0.0171);
  EXPECT_TRUE(r.frames[1].input->buttonDown[0] && r.frames[1].input->buttonUp[0]);
  EXPECT_FLOAT_EQ(r.frames[1].input->pointer.x, 123.456f);
  EXPECT_TRUE(*r.frames[2].input == *r.frames[1].input) << "an unchanged input is carried on";
  const std::vector<WindowChange> changes = {
      {WindowChange::Kind::Focus, false}, {WindowChange::Kind::Focus, true}, {WindowChange::Kind::Pause, true}};
  EXPECT_EQ(r.frames[2].changes, changes) << "every change, in its order";
  EXPECT_EQ(r.frames[2].wall, std::optional<double>(1.8e9 + 30.125));
  EXPECT_FALSE(r.frames[1].wall);
  EXPECT_EQ(Text().find("input", Text().find("frame 3")), std::string::npos) << "not written again";
}

TEST_F(ReplayFileTest, AFileCutShortPlaysToItsLastWholeFrame) {
  WriteThreeFrames();
  const std::string whole = Text();
  Write(whole.substr(0, whole.size() - 5));  // the crash fell inside the last frame's line
  const ReplayReading r = ReadReplay(path_, "0123456789abcdef");
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.cutShort);
  EXPECT_EQ(r.frames.size(), 2u);
}

TEST_F(ReplayFileTest, ADamagedOrForeignFileIsRefusedSayingWhy) {
  WriteThreeFrames();
  const std::string whole = Text();
  struct Case {
    const char* what;
    std::string text;
    std::string digest;
    const char* says;
  };
  std::string damaged = whole;
  damaged[damaged.find("frame 2") + 6] = '7';  // a frame line changed in the middle
  std::string lastDamaged = whole;
  lastDamaged[lastDamaged.find("frame 3") + 6] = '9';  // a whole last line that reads wrong is no crash's doing
  const std::string format = ReplayLine("juicebar-replay 9") + whole.substr(whole.find('\n') + 1);
  const std::string start = whole.substr(0, whole.find("frame 1"));
  // Lines with good checksums whose values the game could not take: a header sending the text tables outside
  // their folder or asking for an impossible window, a pointer that is no number, keys outside the set.
  const auto withHeader = [&](const std::string& from, const std::string& to) {
    std::string header = whole.substr(whole.find("header "), whole.find('\t', whole.find("header ")) - whole.find("header "));
    header.replace(header.find(from), from.size(), to);
    return ReplayLine("juicebar-replay 2") + ReplayLine(header);
  };
  const Case cases[] = {
      {"damaged in its middle", damaged, "0123456789abcdef", "damaged at line 4"},
      {"damaged in its last whole line", lastDamaged, "0123456789abcdef", "damaged at line 5"},
      {"a language outside the tables", withHeader("\"de\"", "\"../../x\""), "0123456789abcdef", "no readable header"},
      {"a window too large", withHeader("[540,960]", "[540,99999999]"), "0123456789abcdef", "no readable header"},
      {"a seed that is no number", withHeader("\"18446744073709551615\"", "\"-1\""), "0123456789abcdef",
       "no readable header"},
      {"a pointer that is no number", start + ReplayLine("frame 1 0.016 input 0,0,0,0,0,0,nan,5,0") + ReplayLine("frame 2 0.016"),
       "0123456789abcdef", "damaged at line 3"},
      {"a key outside the set", start + ReplayLine("frame 1 0.016 input 4096,0,0,0,0,0,1,5,0") + ReplayLine("frame 2 0.016"),
       "0123456789abcdef", "damaged at line 3"},
      {"frames out of order", start + ReplayLine("frame 2 0.016") + ReplayLine("frame 3 0.016"), "0123456789abcdef",
       "damaged at line 3"},
      {"other content", whole, "fedcba9876543210", "made with other content"},
      {"another format", format, "0123456789abcdef", "format"},
      {"not a recording", "day=1 orders=1\n", "0123456789abcdef", "not a juicebar recording"},
      {"empty", "", "0123456789abcdef", "empty"},
  };
  for (const Case& c : cases) {
    Write(c.text);
    const ReplayReading r = ReadReplay(path_, c.digest);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    EXPECT_TRUE(r.frames.empty()) << c.what;
  }
}

TEST_F(ReplayFileTest, AFileFarLargerThanAnySittingIsRefusedUnread) {
  WriteThreeFrames();
  fs::resize_file(path_, 300ull << 20);  // sparse: costs the disk nothing
  const ReplayReading r = ReadReplay(path_, "0123456789abcdef");
  EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
  EXPECT_TRUE(r.frames.empty());
}

TEST_F(ReplayFileTest, TheDigestFollowsEveryFileOfTheFolder) {
  fs::create_directories(dir_ / "assets" / "content");
  std::ofstream(dir_ / "assets" / "content" / "a.json") << "{}";
  std::ofstream(dir_ / "assets" / "b.txt") << "b";
  const std::string before = DigestFolder((dir_ / "assets").string());
  EXPECT_EQ(DigestFolder((dir_ / "assets").string()), before);
  std::ofstream(dir_ / "assets" / "b.txt") << "c";
  EXPECT_NE(DigestFolder((dir_ / "assets").string()), before);
}

}  // namespace
}  // namespace jb
