#pragma once
// OrderUI: one customer's card — picture, speech bubble and patience dial — for one order of the day.
//
// The session enables the card and gives it its order (Initiate); marks it when its order is served
// (CurrentOrder); asks it to judge the drink (EvaluateDrink); and, when the patience runs out, to leave
// (Leave). The card runs the patience on game time from its entrance, judges the drink into a mood, has
// the customer pay coin by coin through the ticket, and once its leave animation has played reports the
// mood and picture to the session (ClientLeave) — only if it left as the order being served.
//
// Animator triggers: "Intro" (entrance), "Active" (served now), leaveAnim ("Leave"); the leave clip must call
// Finish at its end. An angry or timed-out customer waits timeBeforeLeave seconds of real time first.
// The card's Animator must come before the OrderUI on the object: an animator clears its triggers when
// enabled, and the card sets "Intro" in its own enable (AddOrderCard in CustomerAnimations.h does this).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customers/RadialProgress.h"
#include "customers/TicketUI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "records/GameRecords.h"
#include "session/ClientOrderText.h"
#include "session/OrderUIBase.h"
#include "session/RealtimeStopwatch.h"

namespace jb {

struct SoundAsset;

class OrderUI : public ComponentOf<OrderUI, OrderUIBase> {
 public:
  // ---- set in the scene
  Ref<Image> avatarImage;  // the customer's picture
  Ref<TextLabel> text;     // the speech bubble
  Ref<TicketUI> ticket;
  std::shared_ptr<const ClientOrderText> clientOrderTexts;
  Ref<RadialProgress> time;  // the patience dial; the card writes its value every frame
  const SoundAsset* happySound = nullptr;  // a Happy or Normal judgement
  const SoundAsset* angrySound = nullptr;  // an Angry or NoPay judgement
  std::vector<Sprite> clientSprites;       // the pictures the cards cycle through
  float timeBeforeLeave = 3;               // real seconds between last words and the leave animation

  // ---- run-time state
  Ref<Animator> animator;  // taken on every enable, dropped on every disable
  static constexpr const char* leaveAnim = "Leave";
  float remainingPrice = 0;
  float ammountToPay = 0;  // the coin handed over in the last payment step
  float totalTime = 0;
  float currentTime = 0;
  float startDelay = 0;
  float currentTimeDelay = 0;
  int32_t orderID = 0;
  bool cancelled = false;
  bool moodChangedForTime = false;
  bool currentOrder = false;  // left as the session's current order: Finish reports to the session
  std::optional<RealtimeStopwatch> timer;
  bool leaving = false;
  bool isCurrentOrder = false;  // made current while disabled; never cleared
  bool introExecuted = false;
  bool paying = false;  // between Pay and the end of payment; a coin handed back after that is ignored
  bool judged = false;  // the drink was tasted (EvaluateDrink); cleared at every enable
  FruitType drinkKind = FruitType::ManzanaRoja;  // what the tasted drink held most of
  bool drinkHasFruit = false;                    // the tasted drink held any fruit at all
  static constexpr float impatientBelow = 0.3f;  // the patience left at which the mood drops to Normal
  static inline int32_t avatarIndex = 0;  // shared by every card, advanced at each enable

  LevelOfAngry Satisfaction() const { return satisfaction_; }
  void SetSatisfaction(LevelOfAngry mood) { satisfaction_ = mood; }
  // The picture shown in avatarImage (an invalid sprite without one).
  Sprite avatarSprite() const override { return avatarImage ? avatarImage->sprite : Sprite{}; }

  // Takes the order's patience, delay and ID, and says the order phrase with the juice's name.
  void Initiate(const Order& order, const std::string& recipeName) override;
  // Marks the card as the order being served ("Active").
  void CurrentOrder() override;
  // Judges the drink: below 0.5 Angry and no payment, 0.5 Normal, above Happy; pays the recipe's price.
  void EvaluateDrink(const Order& order) override;
  // Starts the departure; `asCurrentOrder` is whether the session's current order is leaving (a waiting
  // customer whose order is removed passes false, and Finish then reports nothing).
  void Leave(bool asCurrentOrder) override;
  // One payment step: the ticket's coin animation, or the departure once nothing is left to pay.
  void PayOneStart();
  // Called by the ticket when this card's coin animation ends: hands one coin (at most 1) to the session.
  // Ignored once the card has stopped paying.
  void PayOneFinish();
  // Called by the leave animation at its end: reports to the session if due, then hides the card.
  void Finish();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;

 private:
  void Pay(float price);
  void Say(const std::string& phrase);
  void SetTrigger(const char* trigger);

  LevelOfAngry satisfaction_ = LevelOfAngry::Happy;
};

}  // namespace jb
