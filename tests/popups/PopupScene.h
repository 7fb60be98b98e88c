#pragma once
// A small scene for the popups' tests: the session with its money and fruit counters, the audio manager
// with the three rating sounds, the advertising component, and every popup of the game: the shop with four
// offers and its confirmation, the gift, the end of a day with its tip panel, the settings, a prompt that
// holds a fixed video offer of 10 and a growing video offer on its own. The popups play the game's real
// popup animation, so a close ends when its hide has played (0.2 s of real time). The tip panel's and the
// counters' animators have no clips: they only record the triggers they are given.
// It runs on a stepped clock with an in-memory store, in the session's menu, so no prompt opens by itself.

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "popups/BuyItemsPopup.h"
#include "popups/ConfirmBuyPopup.h"
#include "popups/EndLevelPopup.h"
#include "popups/GiftPopup.h"
#include "popups/SettingsPopup.h"
#include "popups/VideoReward.h"
#include "services/Advertising.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"

namespace jb::test {

class PopupScene {
 public:
  // The sounds outlive the scene: they are declared before it.
  SoundAsset oneStar, twoStar, threeStar;
  Sprite avatarA, avatarB;

  // `money` is stored before the session loads it.
  explicit PopupScene(float money = 20);

  Scene& scene() { return world.scene(); }
  GameManager& session() { return GameManager::Instance(); }
  AudioManager& audio() { return AudioManager::Instance(); }

  // Shows the popup's object and opens it, as the game's controls do.
  static void Show(Popup& popup);
  // Runs frames of real time (the clock advances whatever the time scale).
  void Run(double seconds) { world.RunFor(seconds); }

  Ref<BuyItemsPopup> shop;
  Ref<ConfirmBuyPopup> confirm;
  Ref<GiftPopup> gift;
  Ref<EndLevelPopup> endLevel;
  Ref<Animator> tipPanel;
  Ref<SettingsPopup> settings;
  Ref<Popup> noMoney;
  Ref<VideoReward> fixedOffer;   // inside noMoney, 10
  Ref<VideoReward> growingOffer; // on its own, starts inactive: call StartGrowingOffer
  Ref<Advertising> advertising;

  // Shows the growing offer's object: its start steps run in the next frame.
  void StartGrowingOffer();

  SteppedScene world;
};

}  // namespace jb::test
