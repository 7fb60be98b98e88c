#pragma once
// GameManager: the one session object of the game scene.
//
// It holds the player's progress, loads it from the store when created and writes it back when destroyed;
// runs the day and order cycle with the tutorial; tallies the fruit of the open order against its recipe;
// and keeps the labels and prompts in step with the state. Its code is split by concern:
//   GameManager.cpp         persistence, money and fruit, the six-hourly gift
//   GameManagerCycle.cpp    days and orders, the tutorial steps, the way back to the menu
//   GameManagerTally.cpp    the fruit tally, targets and the fruit meters
//   GameManagerDisplay.cpp  the labels, the prompts, adverts and haptics
//   GameManagerReplay.cpp   ended days played again, and the best star rows
//
// It sees no component: the scene parts and services it drives are held through the interfaces it declares
// (SpawnerBase.h, MixerBase.h, PopupBase.h, CounterViews.h, AdvertisingBase.h, ...), which the components implement and the scene builder hands over; what only
// needs telling is announced through an event (onNewDay). The components call it for the player's actions.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Event.h"
#include "records/GameRecords.h"
#include "session/AdvertisingBase.h"
#include "session/AnalyticsBase.h"
#include "session/CounterViews.h"
#include "session/FruitMeterUIBase.h"
#include "session/MixerBase.h"
#include "session/OrderUIBase.h"
#include "session/PopupBase.h"
#include "session/SatisfactionMeterUIBase.h"
#include "session/SpawnerBase.h"
#include "session/StarsFillUIBase.h"
#include "session/TicketUIBase.h"

namespace jb {

class Animator;
class AudioSource;
class TextLabel;
struct HapticPattern;

class GameManager : public Singleton<GameManager> {
 public:
  GameManager();

  // ---- configured references (set in the scene, never written by the code but the two settings flags)
  Ref<GameObject> fruitMeterUI;  // template of the fruit meter made for each recipe kind
  Ref<GameObject> fruitMeterListUI;
  Ref<PopupBase> endLevelPopup;
  Ref<PopupBase> prizePopup;
  Ref<PopupBase> priceInGamePopup;
  Ref<PopupBase> noMoreMoneyPopup;
  Ref<TextLabel> dayPopupText;
  Ref<TextLabel> endDayTitlePopupText;
  Ref<TextLabel> levelEarningsPopupText;
  Ref<TextLabel> levelReputationPopupText;
  Ref<TextLabel> nextDayText;
  Ref<TextLabel> orderText;
  Ref<TextLabel> moneyText;
  Ref<TextLabel> fruitAmmountText;
  Ref<FruitCounter> fruits;
  Ref<MoneyCounter> coins;
  Ref<TextLabel> startScreenText;
  Ref<TicketUIBase> ticket;
  Ref<StarsFillUIBase> stars;
  Ref<StarsFillUIBase> starsPopup;
  std::vector<Ref<OrderUIBase>> ordersUI;  // the card of the day's i-th order (from 0)
  Ref<SatisfactionMeterUIBase> satisfactionMeter;
  std::vector<Ref<Animator>> showOnStartLevel;
  std::vector<Ref<Animator>> hideOnStartLevel;
  std::vector<Ref<Animator>> showOnEndLevel;
  std::vector<RecipeDificulty> recipes;
  std::vector<FruitMeter> fruitsSprites;
  std::vector<FruitObject> fruitObjects;
  Ref<SpawnerBase> spawner;
  Ref<MixerBase> mixer;
  Ref<AudioSource> musicAudioSource;
  Ref<AdvertisingBase> advertising;
  Ref<AnalyticsBase> analytics;  // may be absent: every call checks
  std::vector<FruitLimit> limits;
  bool notificationsActive = true;
  bool vibrationActive = true;
  std::string AHAPFile;
  const HapticPattern* WaveFormAsset = nullptr;
  const HapticPattern* RumbleWaveFormAsset = nullptr;
  Recipe day1recipe;
  Recipe day2recipe;
  Ref<GameObject> step1Cut, step2FruitMeter, step3SatisfactionMeter, step3Mix, step4BuyFruits, step5CorrectFruit;
  Event<> onNewDay;

  // ---- run-time state
  std::deque<jb::Order> ordersWithTip;
  std::optional<jb::Order> currentOrder;
  std::vector<jb::Order> orders;
  std::vector<FruitObject> currentFruits;
  bool currentOrderClosed = false;
  int32_t levelOrderCount = 0;
  int32_t happyClients = 0;
  int32_t regularClients = 0;
  float currentLevelReputation = 0;
  float dayRating = 0;  // the last ended day's rating (0 to 1), which the end-of-day popup shows
  bool levelFailed = false;
  bool endDay = false;
  bool mainMenu = false;
  bool rewardAvailable = false;
  bool satisfactionTutorialShown = false;
  bool isInMenu = false;

  // ---- properties
  int32_t Day() const { return day_; }
  void SetDay(int32_t v) { day_ = v; }
  int32_t Order() const { return order_; }
  void SetOrder(int32_t v) { order_ = v; }
  float Money() const { return money_; }
  void SetMoney(float v);
  float Reputation() const { return reputation_; }
  void SetReputation(float v) { reputation_ = v; }
  int32_t OrderCount() const { return orderCount_; }
  void SetOrderCount(int32_t v) { orderCount_ = v; }
  float LevelEarnings() const { return levelEarnings_; }
  void SetLevelEarnings(float v);
  int32_t FruitAmmount() const { return fruitAmmount_; }
  void SetFruitAmmount(int32_t v) { fruitAmmount_ = v; }
  int32_t TutorialStep() const { return tutorialStep_; }
  void SetTutorialStep(int32_t v) { tutorialStep_ = v; }
  bool MoneyIncomming() const { return moneyIncomming_; }
  void SetMoneyIncomming(bool v) { moneyIncomming_ = v; }
  bool FruitsIncomming() const { return fruitsIncomming_; }
  void SetFruitsIncomming(bool v) { fruitsIncomming_ = v; }

  // ---- persistence, money and fruit, the gift
  //
  // The ledger: every grant (a customer's coin, the day's tips, the gift, a video's reward, a purchase) is the
  // player's in the session the moment it is granted, and the grants that come with a moment or a flag are saved
  // with it in one store transaction. What a counter or popup is still showing arrive is held back from Money()
  // and FruitAmmount(), which the labels, prompts and shop read, until the view reports it shown; the store
  // always gets the whole: LedgerMoney() and LedgerFruits().
  //
  // Adds money at once, or grants it and hands it to the coin counter to show counting in.
  void AddMoney(float amount, bool animate);
  // Adds fruit at once, or grants it and hands it to the fruit counter; thrown fruit (-1) costs nothing before
  // step 5.
  void AddFruits(int32_t amount, bool animate);
  // A payment of the customer: counts in the money and in the day's earnings.
  void UserPay(float amount);
  void AddDays(int32_t amount);
  // Grants money and fruit that a popup will show arriving itself (the gift as it is handed over).
  void GrantShownLater(float money, int32_t fruitUnits);
  // A view showed part of a grant arrive: it now counts in Money() and FruitAmmount().
  void MoneyShown(float amount);
  void FruitsShown(int32_t units);
  // A tip of the end-of-day payout was shown paid: it counts in Money() and in the day's earnings.
  void TipShown(float amount);
  float LedgerMoney() const;
  int32_t LedgerFruits() const { return fruitAmmount_ + fruitsToShow_; }
  // Opens the gift popup when six hours have passed since "LastLogin" (or there is none); while another popup
  // holds the game the gift waits, due, and opens (its moment stored then) once that popup has closed.
  void Reward();
  // True while a due gift waits for the popup in front of it.
  bool giftWaiting() const { return giftWaiting_; }
  void RewardGiven() { rewardAvailable = false; }

  // ---- the day and order cycle
  void StartLevel();
  void CreateOrders();
  void CreateOrder(const Recipe& recipe);
  float GetMaximumWaitingTime(float startDelay);
  int32_t Variance(int32_t level, int32_t separation);
  void NextOrder();
  void EndOrder();
  // Serves the drink of the order with this running number (Order() when it was mixed): its card judges it
  // only while that order is still the open one, never a later order opened meanwhile.
  void OrderServed(int32_t mixedOrder);
  // Serves the open order's drink; for code that drives the session without a blender.
  void OrderServed() { OrderServed(order_); }
  void ClientLeave(LevelOfAngry mood, const Sprite& avatar);
  void CancelOrder(int32_t orderId);
  void EndDay();
  void NewDay();
  void ReturnToMenu();
  void CloseGame();
  bool IsPlayingGame() const { return !isInMenu; }
  // The band level of the i-th order (from 1) of a day before the variance, and the separation passed with it.
  static int32_t BaseLevel(int32_t day, int32_t i);
  static int32_t Separation(int32_t day);
  static int32_t OrdersForDay(int32_t day);

  // ---- days played again
  //
  // From the menu an ended day from the third on can be played again for a better star row. The replayed day
  // N is played as day N (its orders, band, patience, the advert after it, the analytics day), but it is not
  // the player's progress: "Day", the tutorial step, Reputation() and OrderCount() are held aside while it
  // runs and are what every save stores, so no moment of a replay (a kill included) stores N as the day. What
  // it earns and the fruit it uses are kept, as for any day, and its rating can raise N's best row. Its end
  // leads back into the player's own next day; leaving it for the menu gives the held progress back.
  bool CanReplay(int32_t day) const;
  // Starts day `day` again from the menu; refused (false, with a warning) for a day not offered.
  bool StartReplay(int32_t day);
  bool Replaying() const { return replay_.has_value(); }
  // The day the player's progress has reached: Day() but during a replay, when Day() is the replayed day.
  int32_t ProgressDay() const { return replay_ ? replay_->day : day_; }
  // The best star row of each ended day (from StoredProgress::kFirstReplayDay), in per cent.
  const std::map<int32_t, int32_t>& BestRows() const { return bestRows_; }
  // The best row of `day` (0 to 1), none for a day that has none.
  std::optional<float> BestRow(int32_t day) const;
  // Days played again in this session, for the reports.
  int32_t replaysPlayed() const { return replaysPlayed_; }

  // ---- the fruit tally
  void UpdateOrder(FruitType kind, float amount);
  float GetCurrentFruitTotal(FruitType kind);
  float GetCurrentFruitTarget(FruitType kind) const;
  float GetCurrentFruitMaximum(FruitType kind) const;
  // The satisfaction steps the open order's tally loses on a meter of this scale (the one rule, Satisfaction.h);
  // 0 while no order is open.
  int32_t LostSatisfactionSteps(float scale) const;
  // The tally changed: the satisfaction meter judges it again.
  void UpdateSatisfaction();
  void Mixing();

  // ---- the display, prompts, adverts and haptics
  void RefreshUI();
  void CheckForFruits();
  void CheckIfNoMoney();
  void AmmountChecks();
  void ShowRewardedAd();
  void SliceVibration();
  void MixerVibration();
  void ScheduleNotifications() {}  // the setting is only kept; no notification is ever scheduled
  void DisableNotifications() {}
  // True when a full-screen advert follows the end of this day.
  static bool InterstitialAfterDay(int32_t day);
  // "#.00" money text with a leading 0 below 1, as the labels show it.
  static std::string FormatMoney(float amount);

  // Writes the progress keys and flushes the store, as leaving the game does (but "LastLogin" only when asked),
  // with whatever `alsoStore` writes in the same transaction (a grant's moment).
  void SaveProgress(bool writeLastLogin, const std::function<void()>& alsoStore = {});
  // Raised after every save of the progress, once the store has it.
  Event<> onProgressSaved;

  // The card that shows this order; none when the scene gave the session no card for it.
  OrderUIBase* CardFor(const ::jb::Order& order) const;

  // ---- hooks
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  void AddToCurrentFruit(FruitType kind);
  void CreateRecipeUI();
  void CleanRecipeUI();
  void AdsOnDemand();
  void SetBanerAdVisible(bool visible);
  void ShowInterstitialAd();
  void StoreLastLoginNow();
  void SetHint(const Ref<GameObject>& hint, bool shown);
  static bool Showing(const Ref<GameObject>& hint);
  void SetMusicForDay(bool playing);
  // The draws that make a day's orders (the variance of their bands, their recipes, their patience) come
  // from a generator of the session's own rather than the engine's, which the spawner and the effects also
  // draw from as fast as the player plays. Its seed is taken from the engine's generator when the session is
  // made, so --seed fixes it, and it starts again for each new day number: the customers of day N are the
  // same for every player of a seed, however many fruit were thrown before. A replayed day draws on.
  static uint64_t DrawOrderSeed();
  void StartOrderDraws();

  // What a replay holds aside, and gives back at its end.
  struct HeldProgress {
    int32_t day;
    float reputation;
    int32_t orderCount;
    int32_t tutorialStep;
  };
  void EndReplay();

  uint64_t orderSeed_ = DrawOrderSeed();
  RandomStream orderDraws_{orderSeed_};
  int32_t orderDrawsDay_ = -1;  // the day the draws were last started for

  int32_t day_ = 0;
  int32_t order_ = 0;
  float money_ = 0;
  float reputation_ = 0;
  int32_t orderCount_ = 0;
  float levelEarnings_ = 0;
  int32_t fruitAmmount_ = 0;
  float moneyToShow_ = 0;      // granted, still being shown arriving
  int32_t fruitsToShow_ = 0;
  int32_t tutorialStep_ = 1;
  bool moneyIncomming_ = false;
  bool fruitsIncomming_ = false;
  bool returningToMenu_ = false;
  bool giftWaiting_ = false;  // the gift is due and waits for another popup to close (Reward)
  bool warnedClockBehind_ = false;  // the "LastLogin in the future" warning is given once a session
  float menuMusicVolume_ = -1;  // the music's volume in the menu, remembered at the first halving
  std::optional<HeldProgress> replay_;
  std::map<int32_t, int32_t> bestRows_;
  int32_t replaysPlayed_ = 0;
};

}  // namespace jb
