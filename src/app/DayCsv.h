#pragma once
// --report FILE.csv: one row per ended day of a run (a replayed day is a row of its own), written at the moment
// the day line is printed (the payout complete), so the two agree in every field they share. A balance tool
// reads many of these files side by side.
//
// Columns: seed, skill, day, orders, bands (the difficulty band of each order of the day in the order the
// customers came, ";" between them, 0 for the first days' own recipes), happy, normal, rating, earnings, tips,
// money, fruit, fruit_bought, videos, adverts, frames and seconds (the day's length from its first frame of
// play to its end, in frames and in game seconds; open popups hold the game clock, so seconds can be fewer
// than frames / 60); then where the money came from and went: fruit_spent (money paid in the shop),
// gift_money and gift_fruit (what gifts handed over), video_money (what the video offers credited), prompts
// (how often the out-of-money prompt opened), stuck_seconds (real seconds it stood open: no money for fruit,
// no fruit, no gift due) and lowest_money (the least money the player had at any frame); last, replay: 1 for a
// day chosen again from the level-selection screen (its day is the day played, its rating is not the
// player's), 0 for the player's own day or a failed day played again.
//
// Everything after `seconds` counts since the previous row, as do fruit_bought, videos and adverts, so they
// include what happened between days (the shop before a day's first order, the advert after a day). Money
// that is not the day's earnings is told apart by where it shows: taken while no gift is being handed over it
// paid for fruit, given during a gift it is the gift's, given otherwise a video offer paid it.
//
// --orders FILE.csv (OrderCsv): one row per customer of a day, written when the customer leaves (or, for a
// waiting customer whose patience ran out, when it is gone). Columns: seed, skill, day, order (its place in
// the day, from 0), recipe (its name), band (as above), mood (Happy, Normal, Angry, NoPay), seconds (game
// seconds from the order opening to the mix or the customer giving up; 0 for a customer never served),
// patience (the customer's patience in seconds), patience_left (what was left of it at that moment), hazards
// (the hazard damage that went into the blender), price, tip, fruit_used (stock units thrown for it).

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "app/ProgramObserver.h"

namespace jb {

class Scene;
struct AutoplayStats;
class GameManager;
struct Recipe;

// Where the money that is not the day's earnings came from and went, since the last row; followed frame by
// frame (see DayCsv).
struct MoneySources {
  double fruitSpent = 0, giftMoney = 0, videoMoney = 0;
  int64_t giftFruit = 0, prompts = 0;
  double stuckSeconds = 0;
  float lowestMoney = 0;
  bool sawMoney = false;
};

class MoneyWatch {
 public:
  // After each frame: the change of money and stock since the last frame, put down to its source.
  void AfterFrame(Scene& scene, const GameManager& gm);
  // What has come since the last Take(), and a fresh count from now.
  MoneySources Take();
  // The scene was torn down and built again (a new sitting): the next session is a new one even where it was
  // made at the old one's address.
  void NewSession() { session_ = nullptr; }

 private:
  const GameManager* session_ = nullptr;  // a scene reload makes a new session: nothing is put down then
  float money_ = 0, earnings_ = 0;
  int32_t fruit_ = 0;
  bool promptShown_ = false;
  MoneySources now_;
};

// One CSV file written a row at a time, each row flushed so a run cut short keeps what it wrote.
class CsvFile {
 public:
  // Opens (and truncates) `path` and writes `header`; ok() is false with error() saying why when it cannot,
  // naming the file as `what` ("the report").
  CsvFile(const std::string& path, const char* header, const char* what);
  ~CsvFile();
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  const std::string& error() const { return error_; }
  // One row, printf-style, with its line end; false (and ok() false) when it could not be written.
  bool Row(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int64_t rows() const { return rows_; }

 private:
  void Failed();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_, path_, what_;
  int64_t rows_ = 0;
};

class DayCsv : public ProgramObserver {
 public:
  // Opens (and truncates) `path` and writes the header; ok() is false with error() saying why when it cannot.
  // `stats` are the player's running totals (none without a player).
  DayCsv(const std::string& path, uint64_t seed, double skill, const AutoplayStats* stats = nullptr);

  bool ok() const { return csv_.ok(); }
  const std::string& error() const { return csv_.error(); }

  // After each frame: follows the day being played and the money. A write that fails ends the rows with
  // error() and the run's exit code 1; the run goes on.
  void AfterFrame(Program& program) override;
  // The day's row.
  void OnDayEnded(Program& program, const GameManager& gm) override;
  void OnSitting(Program&) override { money_.NewSession(); }
  int64_t rows() const { return csv_.rows(); }

  // The header line, without its line end.
  static const char* Header();
  // The band of an order's recipe: its 1-based place in the session's list, 0 for the first days' recipes,
  // -1 when the recipe is in no list.
  static int BandOf(const GameManager& gm, const void* recipe);

 private:
  void NoteOrders(const GameManager& gm);
  void WriteRow(const GameManager& gm);

  CsvFile csv_;
  uint64_t seed_;
  double skill_;
  const AutoplayStats* stats_;

  bool endSeen_ = false;   // the current end of day has been seen (its earnings before the tips taken)
  bool inDay_ = false;     // a day is being played (its first frame seen, its end not yet)
  int64_t dayFrames_ = 0;
  double daySeconds_ = 0;
  float earningsAtEnd_ = 0;  // the day's earnings when its last customer left, before the tips
  std::map<int32_t, int> bands_;  // order ID -> band, for the orders of the day seen so far
  int64_t boughtBefore_ = 0, videosBefore_ = 0, advertsBefore_ = 0;
  MoneyWatch money_;
};

class OrderCsv : public ProgramObserver {
 public:
  OrderCsv(const std::string& path, uint64_t seed, double skill);

  bool ok() const { return csv_.ok(); }
  const std::string& error() const { return csv_.error(); }
  // After each frame: follows the open order and the waiting customers, and writes a row for each that left.
  // A write that fails ends the rows with error() and the run's exit code 1; the run goes on.
  // A new sitting: the session is a new one, even at the old one's address.
  void OnSitting(Program&) override { session_ = nullptr; }
  void AfterFrame(Program& program) override;
  int64_t rows() const { return csv_.rows(); }
  static const char* Header();

 private:
  // The open order being followed.
  struct Open {
    int32_t id = 0;
    int32_t running = 0;  // the session's running order number when it opened
    const Recipe* recipe = nullptr;
    int band = 0;
    double seconds = 0;
    float patience = 0, patienceLeft = 0, hazards = 0;
    int64_t fruitUsed = 0;
    bool closed = false;
    bool timedOut = false;  // closed because the customer's patience ran out
  };
  struct Waiting {
    const Recipe* recipe = nullptr;
    float patience = 0;
  };
  void Follow(const GameManager& gm);
  void WriteRow(int day, int32_t id, const Recipe* recipe, int band, const char* mood, double seconds,
                float patience, float patienceLeft, float hazards, float tip, int64_t fruitUsed);

  CsvFile csv_;
  uint64_t seed_;
  double skill_;

  const GameManager* session_ = nullptr;
  bool open_ = false;
  Open order_;
  int32_t happy_ = 0, normal_ = 0, fruit_ = 0;
  std::map<int32_t, Waiting> waiting_;  // the day's customers not yet served, by order ID
};

}  // namespace jb
