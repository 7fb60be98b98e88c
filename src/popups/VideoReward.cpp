#include "popups/VideoReward.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "session/GameManager.h"
#include "session/StoredMoment.h"

namespace jb {
namespace {

struct Stage {
  double after;  // seconds
  float money;
  int32_t index;
};
// Tested from the top.
constexpr Stage kStages[] = {{300, 10, 3}, {180, 6, 2}, {60, 4, 1}, {10, 2, 0}};

}  // namespace

void VideoReward::StoreNow() { Prefs::SetString(kStoreKey, moment::ToText(moment::NowToStore())); }

double VideoReward::SecondsSinceStored() {
  const std::string text = Prefs::GetString(kStoreKey);
  const std::optional<double> stored = moment::Parse(text);
  if (!stored) {
    Log::Warning("the stored video reward moment '", text, "' is not a moment; the offer counts from now");
    StoreNow();
    return 0;
  }
  return Time::UtcUnixNow() - *stored;
}

void VideoReward::ResetFutureMoment() {
  const std::string text = Prefs::GetString(kStoreKey);
  const std::optional<double> stored = moment::Parse(text);
  // A moment ahead of the clock (it was turned back) would freeze the offer at its amount for as long as it
  // was ahead.
  if (stored && *stored > Time::UtcUnixNow()) {
    Log::Warning("the stored video reward moment '", text, "' lies in the future; the offer counts from now");
    StoreNow();
  }
}

void VideoReward::Start() {
  RequireRefs("VideoReward", button, "button", advertising, "advertising");
  if (!Prefs::HasKey(kStoreKey)) {
    StoreNow();
  } else {
    SecondsSinceStored();  // replaces a broken text now, with its one warning
    ResetFutureMoment();
  }
  ShowMoney();
  if (fixedAmmountOfMoney > 0)
    CalculateReward();
  else
    StartRoutine(StartDelay());
  // An offer inside a popup starts enabled, one on its own disabled until an advert is ready.
  if (button) button->isDisabled = !popup;
  StartRoutine(AdsReady());
}

void VideoReward::OnEnable() {
  Unsubscribe();
  if (!advertising) return;
  subscribed_ = advertising;
  completeId_ = advertising->OnRewardedComplete.AddListener([this](Advertising& s) { RewardedAdCompletedHandler(s); });
  skipId_ = advertising->OnRewardedSkipOrFail.AddListener([this](Advertising& s) { Instance_onRewardedSkipOrFail(s); });
}

void VideoReward::OnDisable() { Unsubscribe(); }
void VideoReward::OnDestroy() { Unsubscribe(); }

void VideoReward::Unsubscribe() {
  if (subscribed_) {
    subscribed_->OnRewardedComplete.RemoveListener(completeId_);
    subscribed_->OnRewardedSkipOrFail.RemoveListener(skipId_);
  }
  subscribed_.Reset();
  completeId_ = skipId_ = 0;
}

Routine VideoReward::StartDelay() {
  co_await WaitForSeconds(1);
  CalculateReward();
}

Routine VideoReward::NextStage() {
  co_await WaitForSeconds(1);
  nextStage_ = 0;
  CalculateReward();
}

Routine VideoReward::AdsReady() {
  while (true) {
    co_await WaitForSeconds(1);
    if (!isActiveAndEnabled()) co_return;
    // Never disables the button: an offer in a popup stays enabled.
    if (button && button->isDisabled && Advertising::IsRewardedAdReady() && (money > 0 || popup))
      button->isDisabled = false;
  }
}

void VideoReward::CalculateReward() {
  if (showingAd) return;
  if (fixedAmmountOfMoney > 0) {
    money = fixedAmmountOfMoney;
    ShowMoney();
    return;
  }
  // A moment in the future (the clock turned back) gives a negative time: the amount stays as it is.
  const double t = SecondsSinceStored();
  for (const Stage& stage : kStages) {
    if (t >= stage.after) {
      money = stage.money;
      // Fewer pictures than stages: the upper stages show the last one.
      index = stage.index > 0 ? std::min(stage.index, static_cast<int32_t>(coinImages.size()) - 1) : 0;
      break;
    }
  }
  if (coins && !coinImages.empty() && index >= 0 && static_cast<size_t>(index) < coinImages.size())
    coins->sprite = coinImages[static_cast<size_t>(index)];
  ShowMoney();
  // One recalculation waits at a time: an advert ended between two ticks must not start a second chain.
  if (nextStage_ != 0) StopRoutine(nextStage_);
  nextStage_ = 0;
  nextStage_ = StartRoutine(NextStage());
}

void VideoReward::ShowMoney() {
  // Always what a video pays now, nothing included: a blank button reads as a broken one.
  if (moneyText) moneyText->text = "+$ " + GameManager::FormatMoney(std::max(money, 0.0f));
}

void VideoReward::ShowAd() {
  if (button) button->isDisabled = !popup;
  showingAd = true;
  GameManager::Instance().ShowRewardedAd();
}

void VideoReward::RewardedAdCompletedHandler(Advertising& sender) {
  // A rewarded video pays the offer that asked for it, and no other offer that happens to be enabled; a
  // full-screen advert watched to its end pays every enabled offer.
  if (sender.EndedWasRewarded() && !showingAd) return;
  showingAd = false;
  GameManager& gm = GameManager::Instance();
  gm.AddMoney(money, true);
  const bool grows = fixedAmmountOfMoney <= 0;
  // The reward and the new moment its growth counts from are saved together: a kill keeps both or neither.
  gm.SaveProgress(false, [grows] {
    if (grows) StoreNow();
  });
  if (grows) {
    money = 0;
    index = 0;
    CalculateReward();
  }
  if (popup) popup->Close();
  gm.RefreshUI();
}

void VideoReward::Instance_onRewardedSkipOrFail(Advertising& sender) {
  if (sender.EndedWasRewarded() && !showingAd) return;
  showingAd = false;
  if (popup) popup->Close();
  GameManager::Instance().RefreshUI();
}

}  // namespace jb
