// Replay files: written as a sitting goes and read back the same; a file cut short by a crash plays up to its
// last whole frame; a file damaged before its end, of another format or made with other content is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    return h;
  }
  // Three frames: a tap that goes down and up within the second frame, and the window losing focus in the third.
  void WriteThreeFrames() {
    ReplayWriter w;
    ASSERT_TRUE(w.Open(path_, Header())) << w.error();
    Input::State idle;
    Input::State tap = idle;
    tap.buttonDown[0] = tap.buttonUp[0] = true;
    tap.pointer = {123.456f, 1919.5f};
    w.Frame({.number = 1, .seconds = 1.0 / 60, .input = idle, .focus = {}, .pause = {}});
    w.Frame({.number = 2, .seconds = 0.0171, .input = tap, .focus = {}, .pause = {}});
    w.Frame({.number = 3, .seconds = 1.0 / 60, .input = tap, .focus = false, .pause = {}});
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
  ASSERT_EQ(r.frames.size(), 3u);
  EXPECT_DOUBLE_EQ(r.frames[1].seconds, 0.0171);
  EXPECT_TRUE(r.frames[1].input->buttonDown[0] && r.frames[1].input->buttonUp[0]);
  EXPECT_FLOAT_EQ(r.frames[1].input->pointer.x, 123.456f);
  EXPECT_TRUE(*r.frames[2].input == *r.frames[1].input) << "an unchanged input is carried on";
  EXPECT_EQ(r.frames[2].focus, std::optional<bool>(false));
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
  const std::string format = ReplayLine("juicebar-replay 9") + whole.substr(whole.find('\n') + 1);
  const Case cases[] = {
      {"damaged in its middle", damaged, "0123456789abcdef", "damaged at line 4"},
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
