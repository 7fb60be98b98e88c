// GameManager: ended days played again from the menu, and the best star row of each day.

#include "platform/core/Log.h"
#include "session/GameManager.h"
#include "session/StoredProgress.h"

namespace jb {

bool GameManager::CanReplay(int32_t day) const {
  return !replay_ && isInMenu && mainMenu && !endDay && day >= StoredProgress::kFirstReplayDay && day <= day_;
}

bool GameManager::StartReplay(int32_t day) {
  if (!CanReplay(day)) {
    Log::Warning("day ", day, " cannot be played again now (the last ended day is ", ProgressDay(), ")");
    return false;
  }
  replay_ = HeldProgress{day_, reputation_, orderCount_, tutorialStep_};
  replaysPlayed_ += 1;
  // StartLevel moves on to the day after the one before.
  day_ = day - 1;
  levelFailed = false;
  StartLevel();
  return true;
}

std::optional<float> GameManager::BestRow(int32_t day) const {
  const auto it = bestRows_.find(day);
  if (it == bestRows_.end()) return std::nullopt;
  return static_cast<float>(it->second) / 100.0f;
}

void GameManager::EndReplay() {
  if (!replay_) return;
  day_ = replay_->day;
  reputation_ = replay_->reputation;
  orderCount_ = replay_->orderCount;
  tutorialStep_ = replay_->tutorialStep;
  replay_.reset();
  // The day after the player's own last day comes next, as after any ended day.
  levelFailed = false;
}

}  // namespace jb
