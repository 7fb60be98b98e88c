#pragma once
// DayEnd: notices, frame by frame, the moment a day has ended and been paid out: the session has ended the
// day and the end-of-day popup offers its buttons again (its tips are paid and the progress saved by then).
// The day line, the CSV row and whatever else reports a day all count from this one moment.

#include "platform/core/Ref.h"

namespace jb {

class GameManager;
class Scene;

class DayEnd {
 public:
  // After each frame: the session on the frame its day's payout completes, once per ended day; else none.
  const GameManager* AfterFrame(Scene& scene);
  // The session has ended a day that is not reported yet: its payout is still being counted.
  bool Pending(Scene& scene);

  // The day's rating as the reports print it: a happy customer counts 1, a regular one 0.5, over the orders.
  static float Rating(const GameManager& gm);

 private:
  bool reported_ = false;     // the current end of day was reported
  Ref<GameManager> session_;  // found again after a reload
};

}  // namespace jb
