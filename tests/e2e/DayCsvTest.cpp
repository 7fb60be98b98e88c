// --report: the CSV of an autoplayed run against the day lines the same run printed. Each ended day is one row,
// in the same order, and every field the two share reads the same; the row's own fields hang together.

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
using e2e::ReadAll;
using e2e::RunProgram;
using RunResult = e2e::ProgramOutput;


using Fields = std::map<std::string, std::string>;

// The day lines of a run's output, each as its key=value fields.
std::vector<Fields> DayLines(const std::string& out) {
  std::vector<Fields> days;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("day=", 0) != 0) continue;
    Fields f;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      const auto eq = w.find('=');
      if (eq != std::string::npos) f[w.substr(0, eq)] = w.substr(eq + 1);
    }
    days.push_back(f);
  }
  return days;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.emplace_back();
  return parts;
}

// The rows of a CSV file, each by its header's names; `header` receives the header's names.
std::vector<Fields> CsvRows(const std::string& text, std::vector<std::string>& header) {
  std::vector<Fields> rows;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return rows;
  header = Split(line, ',');
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    Fields f;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) f[header[i]] = cells[i];
    f["#cells"] = std::to_string(cells.size());
    rows.push_back(f);
  }
  return rows;
}

class DayCsvRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(e2e::ProgramPath())) << e2e::ProgramPath() << " is not built"; }
  test::TempFolder scratch_;
  test::TempFolder data_;
};

// Twelve days take the run past the first days' own recipes into the banded ones (day 6 on) and past the
// first adverts, so every column is exercised.
TEST_F(DayCsvRun, EachRowMatchesTheDayLineOfTheSameRun) {
  const std::string csv = (scratch_ / "days.csv");
  const RunResult run = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "12", "--seed", "5", "--data-dir",
                                        data_.path().string(), "--report", csv});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Fields> lines = DayLines(run.out);
  std::vector<std::string> header;
  const std::vector<Fields> rows = CsvRows(ReadAll(csv), header);
  ASSERT_EQ(lines.size(), 12u) << run.out;
  ASSERT_EQ(rows.size(), lines.size()) << ReadAll(csv);

  const std::vector<std::string> shared = {"day", "orders", "happy", "normal", "rating", "earnings", "money", "fruit"};
  for (size_t i = 0; i < rows.size(); ++i) {
    const Fields& row = rows[i];
    const Fields& line = lines[i];
    SCOPED_TRACE("day line " + std::to_string(i + 1));
    EXPECT_EQ(row.at("#cells"), std::to_string(header.size()));
    for (const std::string& name : shared) {
      ASSERT_TRUE(line.contains(name)) << name;
      EXPECT_EQ(row.at(name), line.at(name)) << name;
    }
    EXPECT_EQ(row.at("seed"), "5");
    EXPECT_EQ(row.at("skill"), "1.00");
    // One band per order, each a band of the session's list (0 only on the first two days).
    const std::vector<std::string> bands = Split(row.at("bands"), ';');
    EXPECT_EQ(static_cast<int>(bands.size()), std::stoi(row.at("orders"))) << row.at("bands");
    const int day = std::stoi(row.at("day"));
    for (const std::string& b : bands) {
      const int band = std::stoi(b);
      if (day <= 2) EXPECT_EQ(band, 0);
      else EXPECT_TRUE(band >= 1 && band <= 5) << b;
    }
    // Tips are part of the earnings; a day of play lasts some frames and at most as many game seconds.
    EXPECT_LE(std::stod(row.at("tips")), std::stod(row.at("earnings")) + 0.005);
    EXPECT_GE(std::stod(row.at("tips")), 0.0);
    const long frames = std::stol(row.at("frames"));
    EXPECT_GT(frames, 0);
    EXPECT_LE(std::stod(row.at("seconds")), static_cast<double>(frames) / 60.0 + 0.01);
    for (const char* count : {"fruit_bought", "videos", "adverts"}) EXPECT_GE(std::stol(row.at(count)), 0) << count;
  }
  // The run's totals are the rows' sums.
  long bought = 0, videos = 0, adverts = 0;
  for (const Fields& row : rows) {
    bought += std::stol(row.at("fruit_bought"));
    videos += std::stol(row.at("videos"));
    adverts += std::stol(row.at("adverts"));
  }
  EXPECT_NE(run.out.find(" bought=" + std::to_string(bought) + " "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" videos=" + std::to_string(videos) + " "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" adverts=" + std::to_string(adverts) + " "), std::string::npos) << run.out;
}

// With a replay line the built-in player plays a passed day that fell short of it again at once, from the menu:
// its line and row say replay, it comes right after the day's own, it does not count towards --days, and the
// store ends on the player's own last day with the better rows. A player of skill 0.5 on seed 4 falls short of
// three stars on day 9 (the default player on this seed replays nothing, so every line is its own day).
TEST_F(DayCsvRun, ADayPlayedAgainIsMarkedAndCountsApart) {
  const std::string csv = (scratch_ / "days.csv");
  const RunResult run = RunProgram(scratch_, {"--headless", "--autoplay", "--days", "10", "--seed", "4", "--skill",
                                              "0.5", "--replay-below", "0.99", "--data-dir", data_.path().string(),
                                              "--report", csv});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Fields> lines = DayLines(run.out);
  std::vector<std::string> header;
  const std::vector<Fields> rows = CsvRows(ReadAll(csv), header);
  ASSERT_EQ(rows.size(), lines.size());
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header.back(), "replay");
  int own = 0, replays = 0, lastOwn = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool replay = lines[i].contains("replay");
    EXPECT_EQ(rows[i].at("replay"), replay ? "1" : "0") << "line " << i + 1;
    const int day = std::stoi(lines[i].at("day"));
    if (replay) {
      ++replays;
      EXPECT_EQ(day, lastOwn) << "a day is played again right after its own end";
      EXPECT_GE(day, 3) << "days 1 and 2 are never played again";
    } else {
      ++own;
      EXPECT_EQ(day, lastOwn + 1) << "the player's own days follow on";
      lastOwn = day;
    }
  }
  EXPECT_EQ(own, 10);
  ASSERT_GE(replays, 1) << run.out;
  EXPECT_NE(run.out.find("summary: days=10 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" replays=" + std::to_string(replays) + "\n"), std::string::npos) << run.out;

  // What the run stored (its best rows among it) reads back without a warning.
  const RunResult menu = RunProgram(scratch_, {"--headless", "--frames", "2", "--data-dir", data_.path().string()});
  EXPECT_EQ(menu.err.find("warning"), std::string::npos) << menu.err;
}

// The customers' rows and the money's sources add up to the days: each day's customers are its orders with its
// moods and bands, their prices and tips are its earnings, and the money moves from one day's end to the next
// by the earnings, the gifts and videos less the fruit bought. A weak player on 14 days buys fruit and fails
// now and then; without videos it is never paid by one.
TEST_F(DayCsvRun, TheCustomersAndTheMoneysSourcesAddUpToTheDays) {
  const std::string days = (scratch_ / "days.csv"), orders = (scratch_ / "orders.csv");
  const RunResult run =
      RunProgram(scratch_, {"--headless", "--autoplay", "--days", "14", "--seed", "3", "--skill", "0", "--no-ads",
                            "--data-dir", data_.path().string(), "--report", days, "--orders", orders});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> dayHeader, orderHeader;
  const std::vector<Fields> dayRows = CsvRows(ReadAll(days), dayHeader);
  const std::vector<Fields> orderRows = CsvRows(ReadAll(orders), orderHeader);
  ASSERT_EQ(dayRows.size(), 14u);

  // The customers of each row, in the order the rows come (a replayed day is a row of its own).
  size_t next = 0;
  double fruitUsed = 0, bought = 0, gifted = 0, spent = 0;
  for (size_t i = 0; i < dayRows.size(); ++i) {
    const Fields& day = dayRows[i];
    SCOPED_TRACE("day row " + std::to_string(i + 1) + ", day " + day.at("day"));
    const int count = std::stoi(day.at("orders"));
    std::map<std::string, int> moods;
    std::vector<std::string> bands(static_cast<size_t>(count));
    double paid = 0;
    for (int k = 0; k < count; ++k, ++next) {
      ASSERT_LT(next, orderRows.size());
      const Fields& o = orderRows[next];
      EXPECT_EQ(o.at("#cells"), std::to_string(orderHeader.size()));
      EXPECT_EQ(o.at("day"), day.at("day"));
      EXPECT_EQ(o.at("skill"), "0.00");
      ++moods[o.at("mood")];
      const size_t id = std::stoul(o.at("order"));
      ASSERT_LT(id, bands.size());
      bands[id] = o.at("band");
      if (o.at("mood") == "Happy" || o.at("mood") == "Normal") paid += std::stod(o.at("price"));
      paid += std::stod(o.at("tip"));
      if (o.at("mood") != "Happy") {
        EXPECT_EQ(std::stod(o.at("tip")), 0.0);
      }
      EXPECT_LE(std::stod(o.at("patience_left")), std::stod(o.at("patience")));
      fruitUsed += std::stod(o.at("fruit_used"));
    }
    EXPECT_EQ(std::to_string(moods["Happy"]), day.at("happy"));
    EXPECT_EQ(std::to_string(moods["Normal"]), day.at("normal"));
    std::string joined;
    for (const std::string& b : bands) joined += (joined.empty() ? "" : ";") + b;
    EXPECT_EQ(joined, day.at("bands"));
    EXPECT_NEAR(paid, std::stod(day.at("earnings")), 0.011 * count);

    EXPECT_EQ(std::stod(day.at("video_money")), 0.0) << "no video is ready with --no-ads";
    EXPECT_EQ(day.at("videos"), "0");
    EXPECT_LE(std::stod(day.at("lowest_money")), std::stod(day.at("money")));
    if (i == 0) continue;
    const Fields& before = dayRows[i - 1];
    const double moved = std::stod(day.at("earnings")) + std::stod(day.at("gift_money")) +
                         std::stod(day.at("video_money")) - std::stod(day.at("fruit_spent"));
    EXPECT_NEAR(std::stod(before.at("money")) + moved, std::stod(day.at("money")), 0.03);
    bought += std::stod(day.at("fruit_bought"));
    gifted += std::stod(day.at("gift_fruit"));
    spent += std::stod(day.at("fruit_spent"));
  }
  EXPECT_EQ(next, orderRows.size()) << "every customer belongs to a day";
  EXPECT_GT(bought, 0) << "the weak player buys fruit in 14 days";
  EXPECT_GT(spent, 0);
  // The stock: what came in less what was thrown, from the first day's end to the last's.
  double thrownAfterFirst = 0;
  for (size_t k = static_cast<size_t>(std::stoi(dayRows[0].at("orders"))); k < orderRows.size(); ++k)
    thrownAfterFirst += std::stod(orderRows[k].at("fruit_used"));
  EXPECT_NEAR(std::stod(dayRows[0].at("fruit")) + bought + gifted - thrownAfterFirst,
              std::stod(dayRows.back().at("fruit")), 0.5);
  EXPECT_GT(fruitUsed, 0);
}

TEST_F(DayCsvRun, ARefusedReportSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  const std::string folder = scratch_.path().string();  // a folder cannot be written as a file
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "10", "--report", folder + "/x.csv"}, 2, "--report needs --autoplay"},
      {{"--headless", "--autoplay", "--report"}, 2, "--report needs a value"},
      {{"--headless", "--autoplay", "--days", "1", "--report", folder}, 1, "cannot write the report"},
      {{"--headless", "--frames", "10", "--orders", folder + "/x.csv"}, 2, "--orders needs --autoplay"},
      {{"--headless", "--autoplay", "--orders"}, 2, "--orders needs a value"},
      {{"--headless", "--autoplay", "--days", "1", "--orders", folder}, 1, "cannot write the orders"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", data_.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = RunProgram(scratch_, args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace jb
