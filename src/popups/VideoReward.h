#pragma once
// VideoReward: a button that offers money for watching a rewarded video advert. A fixed offer always pays
// fixedAmmountOfMoney; a growing one pays by the time since the last video watched to the end (stored
// under "VideoReward", so the growth goes on across runs): 2 after 10 s, 4 after a minute, 6 after three
// minutes, 10 after five, with one picture per stage.
//
// While enabled it listens to the advertising service: every advert watched to the end (a full-screen one
// too, whoever asked for it) credits this offer's amount through the coin counter, restarts a growing offer
// from 0 and closes the offer's popup; a skipped or failed advert only closes the popup. Its waits count game
// time, so they stand still while a popup is open.

#include <cstdint>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "popups/Popup.h"
#include "services/Advertising.h"
#include "widgets/TintedButton.h"

namespace jb {

class VideoReward : public ComponentOf<VideoReward> {
 public:
  Ref<TintedButton> button;  // bound in the scene to ShowAd
  Ref<Image> coins;          // may be absent
  std::vector<Sprite> coinImages;  // stage 0 to 3
  float fixedAmmountOfMoney = 0;   // above 0: a fixed offer
  Ref<Popup> popup;                // may be absent: the popup holding the offer
  Ref<Advertising> advertising;
  Ref<TextLabel> moneyText;  // may be absent: shows the amount on offer ("+$ 4.00"), "+$ 0.00" too

  float money = 0;
  int32_t index = 0;
  bool showingAd = false;

  static constexpr const char* kStoreKey = "VideoReward";

  // The button's action: asks the session for the rewarded video.
  void ShowAd();
  void RewardedAdCompletedHandler(Advertising& sender);
  void Instance_onRewardedSkipOrFail(Advertising& sender);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CalculateReward();
  void ShowMoney();
  Routine StartDelay();
  Routine NextStage();
  Routine AdsReady();
  // Seconds since the stored moment; a text that is not a moment is replaced by now (with a warning).
  double SecondsSinceStored();
  static void StoreNow();
  static void ResetFutureMoment();
  void Unsubscribe();

  Event<Advertising&>::ListenerId completeId_ = 0;
  Event<Advertising&>::ListenerId skipId_ = 0;
  Ref<Advertising> subscribed_;
  RoutineId nextStage_ = 0;
};

}  // namespace jb
