// GameManager: persistence, money and fruit, and the six-hourly gift.

#include "session/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/storage/KeyValueStore.h"
#include "session/StoredMoment.h"
#include "session/StoredProgress.h"

namespace jb {
namespace {

// Money is kept in whole cents: sums of 32-bit tips drift (0.35 ten times is 3.4999998), and a drifted 9.999998
// would show as 10.00 while every price of 10 stays out of reach.
float RoundToCents(float amount) { return static_cast<float>(std::round(static_cast<double>(amount) * 100.0) / 100.0); }

}  // namespace

GameManager::GameManager() = default;

void GameManager::SetMoney(float v) { money_ = std::min(RoundToCents(v), StoredProgress::kMaxMoney - moneyToShow_); }
void GameManager::SetLevelEarnings(float v) { levelEarnings_ = RoundToCents(v); }

void GameManager::Awake() {
  // The progress is loaded at creation, before anything asks for it.
  order_ = 0;
  mainMenu = true;
  const StoredProgress stored = StoredProgress::Read();
  day_ = stored.day;
  SetMoney(stored.money);
  reputation_ = stored.reputation;
  orderCount_ = stored.orderCount;
  fruitAmmount_ = stored.fruitAmmount;
  vibrationActive = stored.vibration;
  notificationsActive = stored.notification;
  tutorialStep_ = stored.tutorialStep;
  satisfactionTutorialShown = stored.satisfactionTutorial;
  bestRows_ = stored.bestRows;
}

void GameManager::Start() {
  orders.clear();
  ordersWithTip.clear();
  currentFruits.clear();
  isInMenu = true;
  if (spawner) spawner->SetActive(false);
  Reward();
  RefreshUI();
}

void GameManager::Update() {
  // A gift that came due behind another popup opens once nothing holds the game any more; not on the way back
  // to the menu, which lets the game run for the reload (the menu's session offers it).
  if (giftWaiting_ && !returningToMenu_ && Time::timeScale() > 0) Reward();
  CheckForFruits();
  CheckIfNoMoney();
  // The back key comes last, after the prompt checks.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (mainMenu)
      CloseGame();
    else
      ReturnToMenu();
  }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    Reward();
    RefreshUI();
  } else {
    // A phone may end a backgrounded game without destroying it: keep what was earned.
    SaveProgress(false);
  }
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) {
    Reward();
    RefreshUI();
  } else {
    SaveProgress(false);
  }
}

// A gift still waiting behind a popup was never offered: its moment is not stored, so the next session offers it.
void GameManager::OnDestroy() { SaveProgress(!giftWaiting_); }

void GameManager::SaveProgress(bool writeLastLogin, const std::function<void()>& alsoStore) {
  {
    // All the keys or none: a crash halfway must not store the new day with the old money, nor a grant without
    // the moment that goes with it.
    const Prefs::Batch batch;
    StoredProgress progress;
    progress.day = StoredProgress::DayToStore(day_, endDay || mainMenu);
    progress.money = LedgerMoney();
    progress.reputation = reputation_;
    progress.orderCount = orderCount_;
    progress.fruitAmmount = LedgerFruits();
    progress.vibration = vibrationActive;
    progress.notification = notificationsActive;
    progress.tutorialStep = tutorialStep_;
    if (replay_) {
      // The replayed day is never the player's progress, ended or not.
      progress.day = replay_->day;
      progress.reputation = replay_->reputation;
      progress.orderCount = replay_->orderCount;
      progress.tutorialStep = replay_->tutorialStep;
    }
    // A row of a day taken back (a failed day left for the menu) waits in the session until the day ends again;
    // the store keeps only rows of ended days.
    progress.bestRows = bestRows_;
    progress.bestRows.erase(progress.bestRows.upper_bound(progress.day), progress.bestRows.end());
    progress.Write();
    if (writeLastLogin) StoreLastLoginNow();
    if (alsoStore) alsoStore();
  }
  Prefs::Save();
  onProgressSaved.Invoke();
}

void GameManager::StoreLastLoginNow() {
  // The six hours run from the latest moment the game has seen: a clock set back must not move the mark back
  // with it, or setting it forward again would give a gift early.
  const double now = moment::NowToStore();
  const std::optional<double> stored = moment::Parse(Prefs::GetString("LastLogin"));
  Prefs::SetString("LastLogin", moment::ToText(stored && *stored > now ? *stored : now));
}

float GameManager::LedgerMoney() const { return RoundToCents(money_ + moneyToShow_); }

void GameManager::AddMoney(float amount, bool animate) {
  if (animate && amount > 0 && coins) {
    moneyToShow_ = RoundToCents(moneyToShow_ + std::min(amount, StoredProgress::kMaxMoney - LedgerMoney()));
    coins->AddCoins(amount);
    return;
  }
  SetMoney(money_ + amount);
  RefreshUI();
}

void GameManager::AddFruits(int32_t amount, bool animate) {
  if (animate && amount > 0 && fruits) {
    fruitsToShow_ += amount;
    fruits->AddFruits(amount);
    return;
  }
  if (amount > 0 || tutorialStep_ >= 5) fruitAmmount_ = std::clamp(fruitAmmount_ + amount, 0, StoredProgress::kMaxFruit);
  RefreshUI();
  CheckForFruits();
  if (amount < 0 && tutorialStep_ == 1) {
    tutorialStep_ = 2;
    SetHint(step1Cut, true);
  }
}

void GameManager::GrantShownLater(float money, int32_t fruitUnits) {
  if (money > 0) moneyToShow_ = RoundToCents(moneyToShow_ + std::min(money, StoredProgress::kMaxMoney - LedgerMoney()));
  if (fruitUnits > 0) fruitsToShow_ += fruitUnits;
}

void GameManager::MoneyShown(float amount) {
  // Never more than was granted: a view's rounding must not make money.
  const float shown = std::clamp(RoundToCents(amount), 0.0f, moneyToShow_);
  moneyToShow_ = RoundToCents(moneyToShow_ - shown);
  SetMoney(money_ + shown);
  RefreshUI();
}

void GameManager::FruitsShown(int32_t units) {
  const int32_t shown = std::clamp(units, 0, fruitsToShow_);
  fruitsToShow_ -= shown;
  fruitAmmount_ += shown;
  RefreshUI();
  CheckForFruits();
}

void GameManager::TipShown(float amount) {
  const float shown = std::clamp(RoundToCents(amount), 0.0f, moneyToShow_);
  SetLevelEarnings(levelEarnings_ + shown);
  MoneyShown(shown);
}

void GameManager::UserPay(float amount) {
  SetMoney(money_ + amount);
  SetLevelEarnings(levelEarnings_ + amount);
  RefreshUI();
}

void GameManager::AddDays(int32_t amount) {
  day_ += amount;
  RefreshUI();
}

void GameManager::Reward() {
  if (prizePopup && prizePopup->gameObject().activeInHierarchy()) {
    giftWaiting_ = false;
    return;
  }
  giftWaiting_ = false;
  rewardAvailable = false;
  if (Prefs::HasKey("LastLogin")) {
    const std::string text = Prefs::GetString("LastLogin");
    const std::optional<double> last = moment::Parse(text);
    const double now = Time::UtcUnixNow();
    if (!last) {
      Log::Warning("the stored last login '", text, "' is not a moment; the gift is taken as due");
    } else if (*last > now) {
      // The clock reads earlier than a moment the game has already seen (it was turned back): no gift is due
      // until it has caught up and six hours more have passed.
      if (!warnedClockBehind_)
        Log::Warning("the stored last login '", text, "' lies in the future; no gift until the clock passes it");
      warnedClockBehind_ = true;
      return;
    } else if (now - *last < 6.0 * 3600.0) {
      return;
    }
  }
  rewardAvailable = true;
  // One prompt at a time: while another popup holds the game (time scale 0) the gift waits for it to close,
  // due all along (so the out-of-money prompt gives way to it), and is offered, its moment stored, when it opens.
  if (Time::timeScale() <= 0) {
    giftWaiting_ = true;
    return;
  }
  if (prizePopup) {
    prizePopup->gameObject().SetActive(true);
    prizePopup->Open();
  }
  // The offer's moment is kept at once: a gift shown and not opened is not offered again for six hours.
  StoreLastLoginNow();
  Prefs::Save();
}

}  // namespace jb
