// --skill on the built program: the same seed and skill play the same game, skill 1 is the player without the
// setting, a first-time player wastes fruit, and a skill off the scale is refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using RunResult = e2e::ProgramOutput;

// A run from a fresh data folder of its own.
RunResult RunProgram(const std::vector<std::string>& args) {
  test::TempFolder scratch, data;
  std::vector<std::string> all = {"--data-dir", data.path().string()};
  all.insert(all.end(), args.begin(), args.end());
  return e2e::RunProgram(scratch, all);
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
  ASSERT_TRUE(fs::exists(e2e::ProgramPath())) << e2e::ProgramPath() << " is not built";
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

// Each day's order count and bands from a --report file, by day number; a replayed day keeps its first row.
std::map<int, std::string> OrdersByDay(const std::string& csv) {
  std::map<int, std::string> days;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header: seed,skill,day,orders,bands,...
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (cells.size() < 5) continue;
    days.emplace(std::stoi(cells[2]), cells[3] + " orders, bands " + cells[4]);
  }
  return days;
}

// A first-time player throws many more fruit than the best one (the spawner's draws) and may fail days, yet the
// customers of every day they both play come with the same recipe bands.
TEST(AutoplaySkillRun, PlayersOfEverySkillMeetTheSameCustomers) {
  ASSERT_TRUE(fs::exists(e2e::ProgramPath())) << e2e::ProgramPath() << " is not built";
  test::TempFolder reports;
  std::map<int, std::string> bySkill[2];
  for (int skill : {0, 1}) {
    const std::string csv = (reports / ("skill" + std::to_string(skill) + ".csv"));
    const RunResult run = RunProgram({"--headless", "--autoplay", "--days", "20", "--seed", "4", "--skill",
                                      std::to_string(skill), "--report", csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bySkill[skill] = OrdersByDay(e2e::ReadAll(csv));
  }
  int compared = 0;
  for (const auto& [day, orders] : bySkill[0]) {
    if (!bySkill[1].contains(day)) continue;
    EXPECT_EQ(orders, bySkill[1].at(day)) << "day " << day;
    ++compared;
  }
  EXPECT_GE(compared, 15) << "days both players ended";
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
