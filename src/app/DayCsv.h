#pragma once
// --report FILE.csv: one row per ended day of a run (a replayed day is a row of its own), written at the moment
// the day line is printed (the payout complete), so the two agree in every field they share. A balance tool
// reads many of these files side by side.
//
// Columns: seed, skill, day, orders, bands (the difficulty band of each order of the day in the order the
// customers came, ";" between them, 0 for the first days' own recipes), happy, normal, rating, earnings, tips,
// money, fruit, fruit_bought, videos, adverts, frames and seconds (the day's length from its first frame of
// play to its end, in frames and in game seconds; open popups hold the game clock, so seconds can be fewer
// than frames / 60).
//
// fruit_bought, videos and adverts are the player's since the previous row, so they include what happened
// between days (the shop before a day's first order, the advert after a day).

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "app/ProgramObserver.h"

namespace jb {

class Scene;
struct AutoplayStats;
class GameManager;

class DayCsv : public ProgramObserver {
 public:
  // Opens (and truncates) `path` and writes the header; ok() is false with error() saying why when it cannot.
  // `stats` are the player's running totals (none without a player).
  DayCsv(const std::string& path, uint64_t seed, double skill, const AutoplayStats* stats = nullptr);
  ~DayCsv();
  DayCsv(const DayCsv&) = delete;
  DayCsv& operator=(const DayCsv&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  const std::string& error() const { return error_; }

  // After each frame: follows the day being played. A write that fails ends the rows with error() and the
  // run's exit code 1; the run goes on.
  void AfterFrame(Program& program) override;
  // The day's row.
  void OnDayEnded(Program& program, const GameManager& gm) override;
  int64_t rows() const { return rows_; }

  // The header line, without its line end.
  static const char* Header();
  // The band of an order's recipe: its 1-based place in the session's list, 0 for the first days' recipes,
  // -1 when the recipe is in no list.
  static int BandOf(const GameManager& gm, const void* recipe);

 private:
  void NoteOrders(const GameManager& gm);
  void WriteRow(const GameManager& gm);

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_, path_;
  uint64_t seed_;
  double skill_;
  const AutoplayStats* stats_;
  int64_t rows_ = 0;

  bool endSeen_ = false;   // the current end of day has been seen (its earnings before the tips taken)
  bool inDay_ = false;     // a day is being played (its first frame seen, its end not yet)
  int64_t dayFrames_ = 0;
  double daySeconds_ = 0;
  float earningsAtEnd_ = 0;  // the day's earnings when its last customer left, before the tips
  std::map<int32_t, int> bands_;  // order ID -> band, for the orders of the day seen so far
  int64_t boughtBefore_ = 0, videosBefore_ = 0, advertsBefore_ = 0;
};

}  // namespace jb
