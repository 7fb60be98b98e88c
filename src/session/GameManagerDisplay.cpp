// GameManager: the labels, the two prompts, the advertising decisions and the haptics.

#include <cmath>
#include <cstdio>
#include <string>

#include "i18n/I18n.h"
#include "platform/core/Time.h"
#include "platform/kits/haptics/Haptics.h"
#include "platform/ui/TextLabel.h"
#include "session/GameManager.h"

namespace jb {
namespace {

std::string ReplaceAll(std::string text, std::string_view placeholder, const std::string& value) {
  // An empty placeholder is found at every position, so the loop would never end.
  if (placeholder.empty()) return text;
  // The search resumes behind the inserted value, so a value that itself contains the placeholder
  // is not replaced again.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

void SetText(const Ref<TextLabel>& label, const std::string& text) {
  if (label) label->text = text;
}

bool PopupShowing(const Ref<PopupBase>& popup) { return popup && popup->gameObject().activeSelf(); }

void OpenPopup(PopupBase& popup) {
  popup.gameObject().SetActive(true);
  popup.Open();
}

}  // namespace

std::string GameManager::FormatMoney(float amount) {
  // "#.00" writes no leading zero below 1 (.50); below 1 the labels add one, so 0.5 reads 0.50.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(amount));
  return buffer;
}

// Gives days 7 and 14, then every fifth day from 25 to 50, then multiples of 5 or 12, such as 55,
// 60, 65, 70 and 72.
bool GameManager::InterstitialAfterDay(int32_t day) {
  if (day < 7) return false;
  if (day <= 20) return day % 7 == 0;
  if (day <= 50) return day % 5 == 0;
  return day % 5 == 0 || day % 12 == 0;
}

void GameManager::RefreshUI() {
  const std::string day = std::to_string(day_);
  // After a replay the player's own next day comes.
  const std::string nextDay = std::to_string(ProgressDay() + 1);
  SetText(startScreenText, ReplaceAll(I18n::GetText("game_manager_start_day"), "[day]", nextDay));
  SetText(dayPopupText, ReplaceAll(I18n::GetText("game_manager_current_day"), "[day]", day));
  SetText(nextDayText, levelFailed ? ReplaceAll(I18n::GetText("game_manager_replay_day"), "[day]", day)
                                   : ReplaceAll(I18n::GetText("game_manager_next_day"), "[day]", nextDay));
  SetText(orderText, ReplaceAll(ReplaceAll(I18n::GetText("game_manager_current_day"), "[day]", day), "[order]",
                                std::to_string(order_)));
  SetText(moneyText, FormatMoney(money_));
  SetText(levelEarningsPopupText, "$" + FormatMoney(levelEarnings_));
  // Before the first ended day of the session there is no quotient: the text stays "+0".
  const double rating =
      levelOrderCount > 0 ? static_cast<double>(currentLevelReputation) / levelOrderCount : 0.0;
  SetText(levelReputationPopupText, "+" + std::to_string(static_cast<long long>(std::nearbyint(rating)) * 3));
  SetText(fruitAmmountText, std::to_string(fruitAmmount_));
  if (tutorialStep_ >= 5 && fruitAmmount_ >= 1) SetHint(step4BuyFruits, false);
  // No completed day yet: the overall star fill stays empty.
  if (stars) stars->ammount = orderCount_ > 0 ? reputation_ / static_cast<float>(orderCount_) : 0.0f;
}

// Offers the shop to a player who has run out of fruit but can still pay. The limit of 10 is
// shared with CheckIfNoMoney, so a single state never meets both opening conditions.
void GameManager::CheckForFruits() {
  // Not while another popup holds the game: the in-game shop hides while its purchase is being confirmed, and
  // opening it again then would stack a second shop under the confirmation.
  if (fruitAmmount_ <= 0 && money_ >= 10 && !fruitsIncomming_ && tutorialStep_ >= 5 && !isInMenu &&
      Time::timeScale() > 0 && priceInGamePopup && !PopupShowing(priceInGamePopup))
    OpenPopup(*priceInGamePopup);
}

void GameManager::CheckIfNoMoney() {
  // One prompt at a time: while another popup holds the game (time scale 0) this one waits for it to close.
  if (money_ < 10 && fruitAmmount_ <= 0 && !moneyIncomming_ && !fruitsIncomming_ && !rewardAvailable && !isInMenu &&
      Time::timeScale() > 0 && noMoreMoneyPopup && !PopupShowing(noMoreMoneyPopup))
    OpenPopup(*noMoreMoneyPopup);
  if ((money_ >= 10 || fruitAmmount_ > 0 || rewardAvailable) && PopupShowing(noMoreMoneyPopup)) noMoreMoneyPopup->Close();
}

void GameManager::AmmountChecks() {
  CheckForFruits();
  CheckIfNoMoney();
}

// EndDay calls this while day_ is still the day just finished.
void GameManager::AdsOnDemand() {
  if (InterstitialAfterDay(day_)) ShowInterstitialAd();
}

void GameManager::SetBanerAdVisible(bool visible) {
  if (!advertising) return;
  if (visible)
    advertising->ShowBannerAd();
  else
    advertising->HideBannerAd();
}

void GameManager::ShowInterstitialAd() {
  if (advertising) advertising->ShowInterstitialAd();
}

void GameManager::ShowRewardedAd() {
  if (!AdvertisingBase::isRewardedReady || !advertising) return;
  advertising->ShowRewardedAd();
  if (analytics) analytics->RewardedAd(day_, money_, fruitAmmount_);
}

void GameManager::SliceVibration() {
  if (!vibrationActive) return;
  Haptics::PlayTransient(0.2f, 0.2f, /*controller=*/-1);
}

void GameManager::MixerVibration() {
  if (!vibrationActive) return;
  Haptics::PlayPattern(AHAPFile, WaveFormAsset, RumbleWaveFormAsset, /*controller=*/-1);
}

}  // namespace jb
