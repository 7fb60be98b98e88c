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

namespace jb {
namespace {

// Money is kept in whole cents: sums of 32-bit tips drift (0.35 ten times is 3.4999998), and a drifted 9.999998
// would show as 10.00 while every price of 10 stays out of reach.
float RoundToCents(float amount) { return static_cast<float>(std::round(static_cast<double>(amount) * 100.0) / 100.0); }

// A stored count outside what play can reach (an edited or damaged store) is brought into range, with one
// warning naming the key: day 2147483647 would overflow the next day's number.
int32_t StoredCount(const char* key, int32_t fallback, int32_t low, int32_t high) {
  const int32_t stored = Prefs::GetInt(key, fallback);
  const int32_t kept = std::clamp(stored, low, high);
  if (kept != stored)
    Log::Warning("the stored \"", key, "\" ", stored, " is outside ", low, " to ", high, "; playing on ", kept);
  return kept;
}

// A stored real that is not finite (it would play as infinity and be saved back so) takes `fallback`.
float StoredFinite(const char* key, float fallback) {
  const float stored = Prefs::GetFloat(key, fallback);
  if (std::isfinite(stored)) return stored;
  Log::Warning("the stored \"", key, "\" ", stored, " is not a finite number; playing on ", fallback);
  return fallback;
}

constexpr int32_t kMaxStoredDay = 1'000'000;
constexpr int32_t kMaxStoredFruit = 10'000'000;

}  // namespace

GameManager::GameManager() = default;

void GameManager::SetMoney(float v) { money_ = RoundToCents(v); }
void GameManager::SetLevelEarnings(float v) { levelEarnings_ = RoundToCents(v); }

void GameManager::Awake() {
  // The progress is loaded at creation, before anything asks for it.
  order_ = 0;
  mainMenu = true;
  day_ = StoredCount("Day", 0, 0, kMaxStoredDay);
  float money = StoredFinite("Money", 20);
  if (money < 0) {
    Log::Warning("the stored \"Money\" ", money, " is below 0; playing on 0");
    money = 0;
  }
  SetMoney(money);
  reputation_ = StoredFinite("Reputation", 0);
  orderCount_ = StoredCount("OrderCount", 0, 0, kMaxStoredDay);
  fruitAmmount_ = StoredCount("FruitAmmount", 0, 0, kMaxStoredFruit);
  vibrationActive = Prefs::GetInt("Vibration", 1) == 1;
  notificationsActive = Prefs::GetInt("Notification", 1) == 1;
  tutorialStep_ = StoredCount("TutorialStep", 1, 1, 6);
  satisfactionTutorialShown = Prefs::GetInt("SatisfactionTutorial", 0) == 1;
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

void GameManager::OnDestroy() { SaveProgress(true); }

void GameManager::SaveProgress(bool writeLastLogin) {
  {
    // All the keys or none: a crash halfway must not store the new day with the old money.
    const Prefs::Batch batch;
    Prefs::SetInt("Day", endDay || mainMenu ? day_ : day_ - 1);
    Prefs::SetFloat("Reputation", reputation_);
    // What is still counting in is already the player's: a save during a count, or a kill right after it,
    // must not lose money or fruit that was paid for or given.
    Prefs::SetFloat("Money", RoundToCents(money_ + OwedMoney()));
    Prefs::SetInt("Vibration", vibrationActive ? 1 : 0);
    Prefs::SetInt("Notification", notificationsActive ? 1 : 0);
    Prefs::SetInt("OrderCount", orderCount_);
    Prefs::SetInt("FruitAmmount", fruitAmmount_ + OwedFruits());
    if (writeLastLogin) StoreLastLoginNow();
    Prefs::SetInt("TutorialStep", tutorialStep_);
  }
  Prefs::Save();
}

void GameManager::StoreLastLoginNow() { Prefs::SetString("LastLogin", moment::ToText(Time::UtcUnixNow())); }

void GameManager::AddMoney(float amount, bool animate) {
  if (animate) {
    if (coins) coins->AddCoins(amount);
    return;
  }
  SetMoney(money_ + amount);
  RefreshUI();
}

void GameManager::AddFruits(int32_t amount, bool animate) {
  if (animate) {
    if (fruits) fruits->AddFruits(amount);
    return;
  }
  if (amount > 0 || tutorialStep_ >= 5) fruitAmmount_ += amount;
  RefreshUI();
  CheckForFruits();
  if (amount < 0 && tutorialStep_ == 1) {
    tutorialStep_ = 2;
    SetHint(step1Cut, true);
  }
}

namespace {
// The gift popup while it is shown: only then does it owe anything.
const PopupBase* ShowingGift(const Ref<PopupBase>& popup) {
  return popup && popup->gameObject().activeInHierarchy() ? popup.get() : nullptr;
}
}  // namespace

float GameManager::OwedMoney() const {
  float owed = 0;
  if (coins) owed += std::max(coins->currentMoney, 0.0f);
  if (const PopupBase* gift = ShowingGift(prizePopup)) owed += gift->OwedMoney();
  if (endLevelPopup && endLevelPopup->gameObject().activeInHierarchy()) owed += endLevelPopup->OwedMoney();
  return owed;
}

int32_t GameManager::OwedFruits() const {
  int32_t owed = 0;
  if (fruits) owed += std::max(fruits->currentFruits, 0);
  if (const PopupBase* gift = ShowingGift(prizePopup)) owed += gift->OwedFruits();
  return owed;
}

void GameManager::CreditOwed(float money, int32_t fruitUnits) {
  if (money > 0) SetMoney(money_ + money);
  if (fruitUnits > 0) fruitAmmount_ += fruitUnits;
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
  if (prizePopup && prizePopup->gameObject().activeInHierarchy()) return;
  rewardAvailable = false;
  if (Prefs::HasKey("LastLogin")) {
    const std::string text = Prefs::GetString("LastLogin");
    const std::optional<double> last = moment::Parse(text);
    const double now = Time::UtcUnixNow();
    if (!last) {
      Log::Warning("the stored last login '", text, "' is not a moment; the gift is taken as due");
    } else if (*last > now) {
      // The clock was turned back: counting from a future moment would hold the gift back for as long.
      Log::Warning("the stored last login '", text, "' lies in the future; the six hours count from now");
      StoreLastLoginNow();
      return;
    } else if (now - *last < 6.0 * 3600.0) {
      return;
    }
  }
  rewardAvailable = true;
  if (prizePopup) {
    prizePopup->gameObject().SetActive(true);
    prizePopup->Open();
  }
  StoreLastLoginNow();
}

}  // namespace jb
