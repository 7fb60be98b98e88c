// --skill on the built program: the same seed and skill play the same game, skill 1 is the player without the
// setting, a first-time player wastes fruit, and a skill off the scale is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = JUICEBAR_TEST_BINARY_DIR "/../src/juicebar";

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

// A run from a fresh data folder of its own.
RunResult RunProgram(const std::vector<std::string>& args) {
  test::TempFolder scratch, data;
  std::string command = Quoted(kProgram) + " --assets " + Quoted(JUICEBAR_SOURCE_ASSETS) + " --data-dir " +
                        Quoted(data.path().string());
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  command += " >" + Quoted(outFile) + " 2>" + Quoted(errFile) + " </dev/null";
  const int status = std::system(command.c_str());
  RunResult run;
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  return run;
}

long SummaryField(const std::string& out, const std::string& name) {
  const auto at = out.find("summary:");
  const auto field = out.find(" " + name + "=", at);
  if (at == std::string::npos || field == std::string::npos) return -1;
  return std::stol(out.substr(field + name.size() + 2));
}

std::vector<std::string> Args(const std::string& skill) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--days", "12", "--seed", "4"};
  if (!skill.empty()) args.insert(args.end(), {"--skill", skill});
  return args;
}

TEST(AutoplaySkillRun, TheSameSeedAndSkillPlayTheSameGame) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
  const RunResult a = RunProgram(Args("0.3")), b = RunProgram(Args("0.3"));
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const RunResult best = RunProgram(Args("1")), unset = RunProgram(Args(""));
  ASSERT_EQ(best.exitCode, 0) << best.err;
  EXPECT_EQ(best.out, unset.out);
  // Overfilled drinks and missed swipes cost fruit.
  const RunResult novice = RunProgram(Args("0"));
  ASSERT_EQ(novice.exitCode, 0) << novice.err;
  EXPECT_GT(SummaryField(novice.out, "bought"), SummaryField(best.out, "bought")) << novice.out << best.out;
}

TEST(AutoplaySkillRun, ASkillOffTheScaleIsRefused) {
  for (const std::string bad : {"-0.1", "1.5", "half", "nan", ""}) {
    const RunResult run = RunProgram({"--headless", "--autoplay", "--skill", bad});
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--skill takes a number from 0 to 1"), std::string::npos) << bad << ": " << run.err;
  }
  const RunResult run = RunProgram({"--headless", "--frames", "5", "--skill", "0.5"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--skill needs --autoplay"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace jb
