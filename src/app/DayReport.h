#pragma once
// The day report: one line per ended day once its payout is complete and the progress saved
// ("day=3 orders=5 happy=4 ..."), a line at the start of each sitting after the first (--sittings), with --trace-saves a saved: line after every save, and a summary line at the
// end of the run. It ends the run after --days N
// days; it works with or without the autoplayer.

#include <cstdint>
#include <cstdio>

#include "app/ProgramObserver.h"
#include "platform/core/Ref.h"

namespace jb {

class Autoplay;
class Scene;

class DayReport : public ProgramObserver {
 public:
  // `player`, when there is one, adds what it bought, collected and watched to the summary; `traceSaves`
  // prints a saved: line after every save of the progress (--trace-saves).
  DayReport(int64_t daysToRun, std::FILE* out, const Autoplay* player = nullptr, bool traceSaves = false)
      : daysToRun_(daysToRun), out_(out), player_(player), traceSaves_(traceSaves) {}

  // After each frame: the lowest money seen.
  void NoteFrame(Scene& scene);
  // A day has ended and been paid out (DayEnd): its line. A day played again from the menu has a line ending
  // in replay=1 and does not count towards the days to run.
  void DayEnded(const GameManager& gm);
  bool finished() const { return daysToRun_ > 0 && daysEnded_ >= daysToRun_; }
  int64_t daysEnded() const { return daysEnded_; }
  // The summary line; with a player, what it bought, collected and watched as well; and the sittings played.
  void PrintSummary(Scene& scene, const Autoplay* player = nullptr, int sittings = 1) const;

  void AfterFrame(Program& program) override;
  void OnDayEnded(Program& program, const GameManager& gm) override;
  // A new sitting: "sitting=2 day=12 money=… fruit=…", the progress it starts from as the store holds it.
  void OnSitting(Program& program) override;
  void OnFinish(Program& program) override;

 private:
  // "saved: day=… money=… fruit=… step=…", the progress as the store now holds it.
  void PrintSaved() const;

  int64_t daysToRun_;
  std::FILE* out_;
  const Autoplay* player_;
  bool traceSaves_;
  int64_t daysEnded_ = 0;
  int64_t replays_ = 0;
  int64_t served_ = 0, happy_ = 0, normal_ = 0;
  bool sawMoney_ = false;
  float lowestMoney_ = 0;
  Ref<GameManager> session_;  // found again after a reload
};

}  // namespace jb
