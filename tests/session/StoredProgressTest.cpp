// The stored progress read back whatever it was stored as: a value of another type that converts exactly is
// kept without a word; anything else is replaced, with one warning naming the key, by the nearest value in range
// when it is a finite number and by the key's default when it is not a number at all.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/KeyValueStore.h"
#include "session/StoredProgress.h"
#include "platform/core/Log.h"

namespace jb::test {
namespace {

class BoundStore {
 public:
  BoundStore() : store_(KeyValueStore::InMemory()) { Prefs::Bind(store_.get()); }
  ~BoundStore() { Prefs::Bind(nullptr); }
  KeyValueStore& operator*() { return *store_; }

 private:
  std::unique_ptr<KeyValueStore> store_;
};

TEST(StoredProgress, ANewPlayerReadsTheDefaultsWithoutAWarning) {
  BoundStore store;
  LogCapture log;
  const StoredProgress p = StoredProgress::Read();
  EXPECT_EQ(p.day, 0);
  EXPECT_FLOAT_EQ(p.money, 20);
  EXPECT_EQ(p.fruitAmmount, 0);
  EXPECT_EQ(p.tutorialStep, 1);
  EXPECT_TRUE(p.vibration);
  EXPECT_TRUE(p.notification);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

TEST(StoredProgress, AValueOfAnotherTypeOrOutOfRangeIsReadAsTheNearestGoodValue) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(KeyValueStore&)> store;
    std::function<double(const StoredProgress&)> read;
    double expected;
    int warnings;
  };
  const Case cases[] = {
      {"a day stored as the real 5.0", [](KeyValueStore& s) { s.SetFloat("Day", 5.0f); },
       [](const StoredProgress& p) { return p.day; }, 5, 0},
      {"a day stored as the text '5'", [](KeyValueStore& s) { s.SetString("Day", "5"); },
       [](const StoredProgress& p) { return p.day; }, 5, 0},
      {"a day stored as the real 5.5", [](KeyValueStore& s) { s.SetFloat("Day", 5.5f); },
       [](const StoredProgress& p) { return p.day; }, 6, 1},
      {"a day stored as the text 'five'", [](KeyValueStore& s) { s.SetString("Day", "five"); },
       [](const StoredProgress& p) { return p.day; }, 0, 1},
      {"a day of 2147483647", [](KeyValueStore& s) { s.SetInt("Day", 2147483647); },
       [](const StoredProgress& p) { return p.day; }, StoredProgress::kMaxDay, 1},
      {"money stored as the integer 35", [](KeyValueStore& s) { s.SetInt("Money", 35); },
       [](const StoredProgress& p) { return p.money; }, 35, 0},
      {"money stored as the text '12.5'", [](KeyValueStore& s) { s.SetString("Money", "12.5"); },
       [](const StoredProgress& p) { return p.money; }, 12.5, 0},
      {"money of -50", [](KeyValueStore& s) { s.SetFloat("Money", -50); },
       [](const StoredProgress& p) { return p.money; }, 0, 1},
      {"infinite money", [inf](KeyValueStore& s) { s.SetFloat("Money", inf); },
       [](const StoredProgress& p) { return p.money; }, 20, 1},
      {"money above the bound", [](KeyValueStore& s) { s.SetFloat("Money", 5e9f); },
       [](const StoredProgress& p) { return p.money; }, StoredProgress::kMaxMoney, 1},
      {"reputation above the bound", [](KeyValueStore& s) { s.SetInt("Reputation", 2000000000); },
       [](const StoredProgress& p) { return p.reputation; }, StoredProgress::kMaxReputation, 1},
      {"a tutorial step of 9", [](KeyValueStore& s) { s.SetInt("TutorialStep", 9); },
       [](const StoredProgress& p) { return p.tutorialStep; }, 6, 1},
      {"fruit stored as the text ' 12 '", [](KeyValueStore& s) { s.SetString("FruitAmmount", " 12 "); },
       [](const StoredProgress& p) { return p.fruitAmmount; }, 12, 0},
      {"vibration off stored as the real 0.0", [](KeyValueStore& s) { s.SetFloat("Vibration", 0.0f); },
       [](const StoredProgress& p) { return p.vibration; }, 0, 0},
      {"vibration on stored as the text '1'", [](KeyValueStore& s) { s.SetString("Vibration", "1"); },
       [](const StoredProgress& p) { return p.vibration; }, 1, 0},
  };
  for (const Case& c : cases) {
    BoundStore store;
    c.store(*store);
    LogCapture log;
    const StoredProgress p = StoredProgress::Read();
    EXPECT_DOUBLE_EQ(c.read(p), c.expected) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what << ": " << log.text();
    if (c.warnings > 0) {
      EXPECT_NE(log.text().find('"'), std::string::npos) << c.what << ": names the key";
    }
  }
}

TEST(StoredProgress, WhatIsWrittenReadsBackTheSame) {
  BoundStore store;
  StoredProgress written;
  written.day = 12;
  written.money = 47.35f;
  written.reputation = 30.5f;
  written.orderCount = 31;
  written.fruitAmmount = 9;
  written.vibration = false;  // the two switches differ, so one cannot be read for the other
  written.notification = true;
  written.tutorialStep = 6;
  written.Write();
  const StoredProgress read = StoredProgress::Read();
  EXPECT_EQ(read.day, 12);
  EXPECT_FLOAT_EQ(read.money, 47.35f);
  EXPECT_FLOAT_EQ(read.reputation, 30.5f);
  EXPECT_EQ(read.orderCount, 31);
  EXPECT_EQ(read.fruitAmmount, 9);
  EXPECT_FALSE(read.vibration);
  EXPECT_TRUE(read.notification);
  written.vibration = true;
  written.notification = false;
  written.Write();
  EXPECT_TRUE(StoredProgress::Read().vibration);
  EXPECT_FALSE(StoredProgress::Read().notification);
  // The day the store keeps is the last ended one.
  EXPECT_EQ(StoredProgress::DayToStore(7, /*dayEnded=*/false), 6);
  EXPECT_EQ(StoredProgress::DayToStore(7, /*dayEnded=*/true), 7);
}

TEST(StoredProgress, BestRowsKeepEveryGoodEntryAndDropEachDamagedOneWithOneWarning) {
  using Rows = std::map<int32_t, int32_t>;
  struct Case {
    const char* text;
    Rows expected;
    bool warned;
  };
  // The last ended day is 10 in every case.
  const Case cases[] = {
      {"", {}, false},
      {"3:100;4:67", {{3, 100}, {4, 67}}, false},
      {"3:100;", {{3, 100}}, false},
      {"10:0", {{10, 0}}, false},
      {"2:100;3:50", {{3, 50}}, true},          // days 1 and 2 are never played again
      {"11:100;4:20", {{4, 20}}, true},         // a day not yet ended
      {"3:101", {}, true},
      {"3:-5", {}, true},
      {"3:50;3:100", {{3, 50}}, true},          // a repeated day: the first is kept
      {"3:5x;4:ok;junk;;5:50", {{5, 50}}, true},
      {"3:1e2;+4:10; 5:10;6:10 ", {}, true},
      {"99999999999:5;3:9999999999", {}, true},  // too long to be a day or a per cent, not wrapped round
      {"3:40:5", {}, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(StoredProgress::ParseBestRows(c.text, 10), c.expected) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0) << c.text << ": " << log.text();
    if (c.warned) {
      EXPECT_NE(log.text().find("\"BestRows\""), std::string::npos) << c.text;
    }
  }
  // Many damaged entries still make one warning of bounded length.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "garbage-entry-" + std::to_string(i) + ";";
  LogCapture log;
  EXPECT_TRUE(StoredProgress::ParseBestRows(many, 10).empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_LT(log.text().size(), 600u);
}

TEST(StoredProgress, BestRowsAreStoredAsTextAndReadBackWithinTheStoredDay) {
  {
    BoundStore store;
    StoredProgress written;
    written.day = 9;
    written.bestRows = {{3, 100}, {9, 33}, {5, 67}};
    written.Write();
    EXPECT_EQ((*store).GetString("BestRows"), "3:100;5:67;9:33");
    EXPECT_EQ(StoredProgress::Read().bestRows, written.bestRows);
  }
  {
    BoundStore store;
    StoredProgress{}.Write();
    EXPECT_FALSE((*store).HasKey("BestRows")) << "a new player has no rows to keep";
  }
  struct Case {
    const char* what;
    void (*store)(KeyValueStore&);
    std::map<int32_t, int32_t> expected;
    int warnings;
  };
  const Case cases[] = {
      {"a row past the stored day", [](KeyValueStore& s) { s.SetInt("Day", 4); s.SetString("BestRows", "3:50;5:100"); },
       {{3, 50}}, 1},
      {"rows stored as an integer", [](KeyValueStore& s) { s.SetInt("Day", 4); s.SetInt("BestRows", 350); }, {}, 1},
      {"rows stored as a real", [](KeyValueStore& s) { s.SetInt("Day", 4); s.SetFloat("BestRows", 3.5f); }, {}, 1},
      {"rows with a day of 0 stored", [](KeyValueStore& s) { s.SetString("BestRows", "3:50"); }, {}, 1},
  };
  for (const Case& c : cases) {
    BoundStore store;
    c.store(*store);
    LogCapture log;
    EXPECT_EQ(StoredProgress::Read().bestRows, c.expected) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what << ": " << log.text();
  }
  // A day's rating as a row.
  EXPECT_EQ(StoredProgress::RowPercent(1), 100);
  EXPECT_EQ(StoredProgress::RowPercent(2.0f / 3.0f), 67);
  EXPECT_EQ(StoredProgress::RowPercent(-1), 0);
  EXPECT_EQ(StoredProgress::RowPercent(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace jb::test
