#pragma once
// StoredProgress: the player's progress as the store keeps it, in one place: every key with its default and
// its bounds, how a value is read back whatever it was stored as, and the rule for the stored day. The session
// reads and writes it; the web page is told the same values for a new player.
//
// A value stored as another type than its key's (a day stored as the real 5.0 or the text "5", money stored as
// an integer) is read as its value when it converts exactly. Otherwise, and for a value out of its bounds, it is
// replaced with one warning naming the key: by the nearest value in range when it is a finite number, by the
// key's default when it is not a number at all. A new player (no keys) reads the defaults without a warning.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace jb {

struct StoredProgress {
  // Money and reputation far above anything play can reach; adding stops there.
  static constexpr float kMaxMoney = 1'000'000;
  static constexpr float kMaxReputation = 1'000'000;
  static constexpr int32_t kMaxDay = 1'000'000;
  static constexpr int32_t kMaxOrderCount = 1'000'000;
  static constexpr int32_t kMaxFruit = 10'000'000;

  int32_t day = 0;
  float money = 20;
  float reputation = 0;
  int32_t orderCount = 0;
  int32_t fruitAmmount = 0;
  bool vibration = true;
  bool notification = true;
  int32_t tutorialStep = 1;
  bool satisfactionTutorial = false;
  // "BestRows": the best star row of each ended day from the first day offered again, in per cent of the row
  // filled (the day's rating times 100), kept as the text "3:100;4:67" in order of the day.
  static constexpr int32_t kFirstReplayDay = 3;
  std::map<int32_t, int32_t> bestRows;

  // The keys from the bound store, brought into range; `quiet` reads them without the warnings (for a caller
  // that only reports them, such as the web page being told the progress after each save).
  static StoredProgress Read(bool quiet = false);
  // Writes every key but "SatisfactionTutorial" (which is written the moment the hint shows) into the bound
  // store; the caller holds the batch and saves.
  void Write() const;

  // The day the store keeps is the last ended day: the day being played (not yet ended) is played again.
  static int32_t DayToStore(int32_t day, bool dayEnded) { return dayEnded ? day : day - 1; }
  // The best rows in `text`, those of days kFirstReplayDay..lastDay with 0..100 per cent; an entry that is not
  // "day:percent" within them, or repeats a day, is dropped, and all that were dropped are named in one warning.
  static std::map<int32_t, int32_t> ParseBestRows(std::string_view text, int32_t lastDay, bool quiet = false);
  static std::string BestRowsText(const std::map<int32_t, int32_t>& rows);
  // A day's rating (0 to 1) as a best row's per cent.
  static int32_t RowPercent(float rating);
  // One integer or real key read as above; for keys kept beside the progress.
  static int32_t ReadInt(std::string_view key, int32_t fallback, int32_t low, int32_t high, bool quiet = false);
  static float ReadReal(std::string_view key, float fallback, float low, float high, bool quiet = false);
};

}  // namespace jb
