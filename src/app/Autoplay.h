#pragma once
// The built-in player (--autoplay): it plays through the real pointer input, as a person would. Each frame it
// looks at the scene and feeds jb::Input before the frame runs: it presses start, answers the popups (opens
// and collects the gift, buys the cheapest affordable offer when the stock runs low, watches the video the
// out-of-money prompt offers, waits out or skips full-screen adverts, continues after the end of a day),
// swipes through fruit of the open recipe that is over the blender (leaving hazards and kinds that would
// overshoot alone), and taps the blender as soon as the satisfaction meter shows a drink that pleases (more
// than half), or one that at least pays when the customer is about to leave.
//
// How well it plays is its AutoplaySkill (--skill): by default as well as it can, as described here.
//
// With a replay line (--replay-below R) a day of its own from the third on that ends passed but with a rating
// below R is played again once at once, for a better row: from the end-of-day popup to the menu, the days
// button, the day's cell and the start popup's play button. By default it never plays a day again.
//
// It finds what to press by component type (GiftPopup, BuyItemsPopup with its ShopButton offers,
// ConfirmBuyPopup, VideoReward, EndLevelPopup, AdOverlay) and, inside them, by the scene's names:
// "OpenGiftButton", "CollectButton", "ConfirmBuyButton", AdOverlay::kSkipButtonName, "StartButton", and any
// control whose name ends in "CloseButton".
//
// It never waits forever: when no day has ended for kStallFrames frames it gives up (stalled()), and the
// program prints stallMessage() and exits with kStalledExitCode. Frames are counted rather than game time,
// since open popups hold the game clock at 0.
//
// As the program's observer it plays before each frame and ends the run when it stalls.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplaySkill.h"
#include "app/PointerScript.h"
#include "app/ProgramObserver.h"
#include "app/SceneLookup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace jb {

class BuyItemsPopup;
class Scene;
class GameManager;
class GameObject;

// What the autoplayer did over a run, for the summary line.
struct AutoplayStats {
  int64_t bought = 0;   // fruit units bought in the shop
  int64_t gifts = 0;    // gifts opened and collected
  int64_t videos = 0;   // rewarded videos watched to the end
  int64_t adverts = 0;  // full-screen adverts shown
};

class Autoplay : public ProgramObserver {
 public:
  // 30 minutes at 60 frames a second.
  static constexpr int64_t kStallFrames = 30 * 60 * 60;
  static constexpr int kStalledExitCode = 3;

  explicit Autoplay(Scene& scene, int64_t stallFrames = kStallFrames)
      : scene_(scene), lookup_(scene), stallFrames_(stallFrames) {}
  // Before the first frame: how well it plays (see AutoplaySkill); by default as well as it can.
  void SetSkill(const AutoplaySkill& skill) { skill_ = skill; }
  const AutoplaySkill& skill() const { return skill_; }
  // Before the first frame: the rating (0 to 1) below which a passed day is played again; 0 never.
  void SetReplayBelow(float rating) { replayBelow_ = rating; }
  // Before each frame, after the platform's events: decides and feeds the pointer.
  void BeforeFrame();
  // The same as the program's observer; when it stalls, prints stallMessage() and stops the run.
  void BeforeFrame(Program& program) override;
  int swipes() const { return swipes_; }
  int taps() const { return taps_; }
  const AutoplayStats& stats() const { return stats_; }

  // No day has ended for the stall limit: the run should end. stallMessage() says where it stood.
  bool stalled() const { return stalled_; }
  const std::string& stallMessage() const { return stallMessage_; }
  // What the player sees now, in a few words: the day, the open popups or the menu, money, stock, the order.
  std::string DescribeScreen() const;

 private:
  bool Busy() const { return script_.busy(); }
  void Press(Vector2 screen);
  void PressObject(const GameObject& uiObject);
  void Swipe(Vector2 fromWorld, Vector2 toWorld);
  void WatchProgress(GameManager* gm);
  // Notices adverts coming and going (every frame); true while one is on screen.
  bool WatchAdvert();
  // Notices a purchase going through (every frame).
  void WatchPurchase(const GameManager& gm);
  // Presses `button` of `popup` unless it was pressed during this showing of the popup (not longer ago than
  // kRepressFrames); true when pressed now or waiting for an earlier press to take effect.
  bool PressOnce(const GameObject& popup, const GameObject& button);
  bool HandleAdvert();
  bool HandleShop(GameManager& gm, BuyItemsPopup& shop);
  bool HandlePopups(GameManager& gm);
  // The way to a day being played again, through the menu's popups; true while it handles one.
  bool HandleReplay();
  bool WantsReplay(const GameManager& gm) const;
  bool PlayOrder(GameManager& gm);

  Scene& scene_;
  SceneLookup lookup_;  // the popups, adverts and session it asks for every frame
  int64_t stallFrames_;
  PointerScript script_;
  int cooldownFrames_ = 0;
  int swipes_ = 0, taps_ = 0;
  int64_t lastMixOrder_ = -1;
  int64_t lastMixFrame_ = 0;
  AutoplayStats stats_;
  AutoplaySkill skill_;
  // The fruit looked at so far and whether the player misread the meters for it; only below skill 1.
  struct Judged {
    Ref<GameObject> fruit;
    bool misjudged = false;
  };
  std::vector<Judged> judged_;
  bool Misjudged(GameObject& fruit);
  int64_t judgedOrder_ = -1;  // the order whose reading was drawn last, and whether it was misread
  bool misreadOrder_ = false;

  // A press waiting for its popup to react, forgotten when the popup goes or after kRepressFrames.
  struct Answer {
    Ref<GameObject> popup;
    Ref<GameObject> button;
    int64_t frame = 0;
  };
  static constexpr int64_t kRepressFrames = 60 * 10;
  std::vector<Answer> answered_;
  int64_t frame_ = 0;

  // The offer confirmed last, until the shop and its confirmation are gone.
  struct Purchase {
    int32_t ammount = 0;
    int64_t frame = 0;  // when the offer was pressed
  };
  std::optional<Purchase> purchase_;
  bool confirmPressed_ = false;

  bool advertShowing_ = false;
  bool advertRewarded_ = false;
  int lastAdvert_ = 0;  // the number of the last advert seen, and of the last video counted
  int lastVideo_ = 0;

  float replayBelow_ = 0;
  int32_t replayWanted_ = 0;      // the day to play again once the menu is back; 0 for none
  int32_t lastReplayed_ = 0;      // each day is played again once at most
  int64_t framesSinceDayEnded_ = 0;
  bool dayWasOver_ = false;
  bool stalled_ = false;
  std::string stallMessage_;
};

}  // namespace jb
