// GameManager: the day and order cycle, the tutorial steps, and the ways back to the menu and out.

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"
#include "session/StoredProgress.h"

namespace jb {
namespace {

// Empty entries are passed over, so the list may hold animators that were left unset.
void Trigger(const std::vector<Ref<Animator>>& animators, std::string_view trigger) {
  for (const auto& a : animators)
    if (a) a->SetTrigger(trigger);
}

}  // namespace

// The first draw becomes the upper half of the seed. It has its own statement because C++ does not
// fix the order in which the two sides of | are evaluated.
uint64_t GameManager::DrawOrderSeed() {
  const uint64_t high = Random::NextBits();
  return (high << 32) | Random::NextBits();
}

// The multiplier is odd, so two different day numbers never mix to the same stream seed for a
// given orderSeed_. Day 0 leaves the seed as it is.
void GameManager::StartOrderDraws() {
  const uint64_t day = static_cast<uint32_t>(day_);
  orderDraws_ = RandomStream(orderSeed_ ^ (day * 0xD1B54A32D192ED03ull));
  orderDrawsDay_ = day_;
}


// The limits belong to the lower step: day 10 still has one order, day 11 has two and day 121 has
// four.
int32_t GameManager::OrdersForDay(int32_t day) {
  if (day <= 10) return 1;
  if (day <= 30) return 2;
  if (day <= 120) return 3;
  return 4;
}

// i is the order's place in the day, counted from 1. On day 15 the two orders get levels 1 and 2;
// on day 90 the three orders give i + 1 = 2, 3, 4, clamped to 3, 3, 4.
int32_t GameManager::BaseLevel(int32_t day, int32_t i) {
  if (day <= 5) return 1;
  if (day <= 10) return 2;
  if (day <= 20) return i;
  if (day <= 30) return 2;
  if (day <= 45) return std::clamp(i, 1, 2);
  if (day <= 60) return std::clamp(i, 2, 3);
  if (day <= 80) return std::clamp(i + 1, 2, 3);
  if (day <= 100) return std::clamp(i + 1, 3, 4);
  if (day <= 120) return 4;
  if (day <= 150) return std::clamp(i + 1, 3, 4);
  if (day <= 200) return 4;
  return 5;
}

// Tells how far the day lies inside its BaseLevel step, so the day limits here and there must
// change together. Day 21 gives 0 and day 30 gives 9; the step of days 6 to 10 begins at 1.
int32_t GameManager::Separation(int32_t day) {
  if (day <= 5) return 0;
  if (day <= 10) return day - 5;
  if (day <= 20) return day - 11;
  if (day <= 30) return day - 21;
  if (day <= 45) return day - 31;
  if (day <= 60) return day - 46;
  if (day <= 80) return day - 61;
  if (day <= 100) return day - 81;
  if (day <= 120) return day - 101;
  if (day <= 150) return day - 121;
  if (day <= 200) return day - 151;
  return day - 201;
}

void GameManager::StartLevel() {
  isInMenu = false;
  // A failed day is played again under its own number. This test must come before levelFailed is
  // cleared below.
  if (!levelFailed) {
    day_ += 1;
    onNewDay.Invoke();
  }
  if (analytics) analytics->LevelStart(day_);
  SetMusicForDay(true);
  currentLevelReputation = 0;
  levelFailed = false;
  endDay = false;
  mainMenu = false;
  happyClients = 0;
  regularClients = 0;
  RefreshUI();
  // The queue has to be filled before NextOrder, which returns without opening anything when it is
  // empty.
  CreateOrders();
  NextOrder();
  Trigger(hideOnStartLevel, "Hide");
  // EndOrder leaves the tutorial at step 4. Moving to 5 before CheckForFruits lets the shop prompt
  // open in this same call, as that check refuses earlier steps.
  if (tutorialStep_ == 4) {
    tutorialStep_ = 5;
    SetHint(step4BuyFruits, true);
  }
  CheckForFruits();
  if (tutorialStep_ == 5 && !orders.empty()) {
    tutorialStep_ = 6;
    SetHint(step5CorrectFruit, true);
  }
}

// Appends to orders without emptying it; EndDay and ReturnToMenu do that. A leftover order would
// shift the IDs and with them the cards.
void GameManager::CreateOrders() {
  currentFruits.clear();
  // The stream restarts only when the day number changes, so replaying a failed day goes on with
  // further draws and can bring other recipes.
  if (day_ != orderDrawsDay_) StartOrderDraws();
  if (day_ == 1 || day_ == 2) {
    CreateOrder(day_ == 1 ? day1recipe : day2recipe);
    levelOrderCount = 1;
    return;
  }
  const int32_t count = OrdersForDay(day_);
  for (int32_t i = 1; i <= count; ++i) {
    // Up to day 5 the level is fixed at 1 and Variance takes no draw. Adding or removing a draw
    // anywhere in this loop changes all later results of the day's stream.
    const int32_t level = day_ <= 5 ? 1 : Variance(BaseLevel(day_, i), Separation(day_));
    // Levels count from 1 and the list from 0. A level without a band, or a band without recipes,
    // is passed over and never used as an index.
    if (level < 1 || level > static_cast<int32_t>(recipes.size())) continue;
    const RecipeDificulty& band = recipes[static_cast<size_t>(level - 1)];
    if (band.recipes.empty()) continue;
    const int index = orderDraws_.Range(0, static_cast<int>(band.recipes.size()));
    CreateOrder(band.recipes[static_cast<size_t>(index)]);
  }
  levelOrderCount = count;
}

// Lowers the level by chance, less often late in a step. The divisions are whole-number ones:
// separations 0 to 19 give limits 0.5 and 0.9, and 40 or more give 0.95 and 0.99. With separation
// 15 and level 4, a draw of 0.3 keeps 4, 0.7 gives 3 and 0.95 gives 2.
int32_t GameManager::Variance(int32_t level, int32_t separation) {
  const float p1 = std::clamp(static_cast<float>(separation / 20) + 0.5f, 0.5f, 0.95f);
  const float p2 = std::clamp(static_cast<float>(separation / 40) + 0.9f, 0.9f, 0.99f);
  const float r = orderDraws_.value();
  int32_t result = level;
  if (p1 < r && r <= p2)
    result = level - 1;
  else if (r > p2)
    result = level - 2;
  return std::clamp(result, 1, 5);
}

void GameManager::CreateOrder(const Recipe& recipe) {
  jb::Order order;
  order.ID = static_cast<int32_t>(orders.size());
  order.recipe = &recipe;
  order.startDelay = 0;
  order.maximumWaitingTime = GetMaximumWaitingTime(0);
  if (order.ID < static_cast<int32_t>(ordersUI.size()) && ordersUI[static_cast<size_t>(order.ID)]) {
    OrderUIBase& card = *ordersUI[static_cast<size_t>(order.ID)];
    card.gameObject().SetActive(true);
    card.Initiate(order, recipe.name);
  }
  orders.push_back(std::move(order));
}

// Must run before the new order is queued, because n counts the orders ahead of it and selects the
// lower bound. From day 140 on the day takes off its full 70: a draw of 0.1 then gives 40, which
// stands for the first order but is raised to 50 for the third.
float GameManager::GetMaximumWaitingTime(float startDelay) {
  const size_t n = orders.size();
  const float v = 100.0f + 100.0f * orderDraws_.value() - startDelay * 0.5f - static_cast<float>(std::clamp(day_ / 2, 0, 70));
  switch (n) {
    case 0: return v;
    case 1: return std::max(v, 40.0f);
    case 2: return v < 50 ? 50.0f : v;
    case 3: return v < 70 ? 60.0f : v;
    default: return std::max(v, 100.0f);
  }
}

void GameManager::NextOrder() {
  if (orders.empty()) return;
  order_ += 1;
  currentOrder = std::move(orders.front());
  orders.erase(orders.begin());
  OrderUIBase* card = CardFor(*currentOrder);
  if (card) {
    card->gameObject().SetActive(true);
    card->CurrentOrder();
  }
  if (satisfactionMeter) satisfactionMeter->ResetSatisfaction(card ? card->avatarSprite() : Sprite{});
  currentFruits.clear();
  if (currentOrder->recipe)
    for (const jb::FruitAmmount& target : currentOrder->recipe->fruitAmmounts) {
      currentOrder->ammounts.push_back({target.fruit, 0});
      AddToCurrentFruit(target.fruit);
    }
  CreateRecipeUI();
  if (spawner) spawner->SetActive(true);
  currentOrderClosed = false;
  // The mix button follows the tally from the moment the order opens, so nothing left over from a
  // timed-out order can mix an empty blender.
  if (mixer) mixer->SetEnableMix(currentOrder->currentAmmount >= 2);
  Trigger(showOnStartLevel, "Show");
}

// Stops the tally but keeps currentOrder, which is still needed to judge the drink and to record
// the tip. Ending an order at any early tutorial step jumps to step 4.
void GameManager::EndOrder() {
  if (tutorialStep_ <= 3) {
    tutorialStep_ = 4;
    SetHint(step1Cut, false);
    SetHint(step2FruitMeter, false);
    SetHint(step3Mix, false);
  }
  // Raised before the spawner is cleaned, so that pieces vanishing then cannot change the tally.
  currentOrderClosed = true;
  if (spawner) {
    spawner->SetActive(false);
    spawner->Clean();
  }
  if (mixer) mixer->SetEnableMix(false);
  RefreshUI();
}

void GameManager::OrderServed(int32_t mixedOrder) {
  RefreshUI();
  if (!currentOrder) return;
  if (mixedOrder != order_) {
    // The mixed order's customer left (timed out) while the drink was in the blender.
    Log::Debug("the drink of order ", mixedOrder, " is not judged: order ", order_, " is open now");
    return;
  }
  if (OrderUIBase* card = CardFor(*currentOrder)) card->EvaluateDrink(*currentOrder);
}

// Takes the finished order's result, then opens the next order or ends the day.
void GameManager::ClientLeave(LevelOfAngry mood, const Sprite& avatar) {
  CleanRecipeUI();
  if (currentOrder && (mood == LevelOfAngry::Happy || mood == LevelOfAngry::Normal)) {
    currentOrder->AddTip(mood);
    currentOrder->avatar = avatar;
    // A copy is kept because NextOrder overwrites currentOrder. Normal customers are listed too,
    // with a tip of 0.
    ordersWithTip.push_back(*currentOrder);
  }
  if (mood == LevelOfAngry::Normal) regularClients += 1;
  if (mood == LevelOfAngry::Happy) happyClients += 1;
  if (!orders.empty())
    NextOrder();
  else
    EndDay();
}

void GameManager::CancelOrder(int32_t orderId) {
  if (currentOrder && currentOrder->ID == orderId) {
    EndOrder();
    if (ticket) ticket->Hide();
    if (OrderUIBase* card = CardFor(*currentOrder)) card->Leave(true);
    return;
  }
  auto it = std::find_if(orders.begin(), orders.end(), [orderId](const jb::Order& o) { return o.ID == orderId; });
  if (it == orders.end()) return;
  if (OrderUIBase* card = CardFor(*it)) card->Leave(false);
  orders.erase(it);
}

void GameManager::EndDay() {
  endDay = true;
  isInMenu = true;
  const float points = static_cast<float>(regularClients) * 0.5f + static_cast<float>(happyClients);
  currentLevelReputation = points;
  // A replay's rating counts only for its best row.
  if (!replay_) {
    orderCount_ += levelOrderCount;
    reputation_ += points;
  }
  const float rating = levelOrderCount > 0 ? points / static_cast<float>(levelOrderCount) : 0.0f;
  dayRating = rating;
  if (day_ >= StoredProgress::kFirstReplayDay) {
    int32_t& best = bestRows_[day_];  // a day with no row yet starts at 0
    best = std::max(best, StoredProgress::RowPercent(rating));
  }
  if (starsPopup) starsPopup->ammount = rating;
  levelFailed = rating <= 0.34f;
  orders.clear();
  currentFruits.clear();
  currentOrder.reset();
  // The day's tips are the player's now; the popup's payout only shows them arrive.
  float tips = 0;
  for (const jb::Order& order : ordersWithTip) tips += std::max(order.tip, 0.0f);
  GrantShownLater(tips, 0);
  RefreshUI();
  AdsOnDemand();
  if (endLevelPopup) {
    endLevelPopup->gameObject().SetActive(true);
    endLevelPopup->Open();  // it takes the tip queue and the rating from the session
  }
  SetBanerAdVisible(true);
  Trigger(showOnEndLevel, "Show");
  if (analytics) analytics->LevelEnd(day_);
  // A crash from here on keeps the day, with its tips.
  SaveProgress(false);
}

void GameManager::NewDay() {
  // A replay that passed leads into the player's own next day; one that failed is played again.
  if (replay_ && !levelFailed) EndReplay();
  isInMenu = false;
  SetBanerAdVisible(false);
  levelEarnings_ = 0;
  ordersWithTip.clear();
  if (endLevelPopup) endLevelPopup->Close();
  StartLevel();
  RefreshUI();
}

void GameManager::ReturnToMenu() {
  // A second call before the reload has happened would take another day away.
  if (returningToMenu_) return;
  returningToMenu_ = true;
  if (replay_)
    EndReplay();
  else if (!endDay || mainMenu)
    day_ -= 1;
  SetBanerAdVisible(false);
  orders.clear();
  currentFruits.clear();
  currentOrder.reset();
  ordersWithTip.clear();
  CleanRecipeUI();
  Time::SetTimeScale(1);
  mainMenu = true;
  SetMusicForDay(false);
  if (spawner) spawner->SetActive(false);
  scene().Reload();
}

void GameManager::CloseGame() { scene().Quit(); }

void GameManager::SetMusicForDay(bool playing) {
  if (!musicAudioSource) return;
  // A negative value means the volume has not been read yet. Reading it once keeps the halving
  // from piling up: 0.8 goes to 0.4 and back, not on to 0.2.
  if (menuMusicVolume_ < 0) menuMusicVolume_ = musicAudioSource->volume;
  musicAudioSource->volume = playing ? menuMusicVolume_ * 0.5f : menuMusicVolume_;
}

OrderUIBase* GameManager::CardFor(const jb::Order& order) const {
  if (order.ID < 0 || order.ID >= static_cast<int32_t>(ordersUI.size())) return nullptr;
  return ordersUI[static_cast<size_t>(order.ID)].get();
}

void GameManager::SetHint(const Ref<GameObject>& hint, bool shown) {
  if (hint) hint->SetActive(shown);
}

bool GameManager::Showing(const Ref<GameObject>& hint) { return hint && hint->activeSelf(); }

}  // namespace jb
