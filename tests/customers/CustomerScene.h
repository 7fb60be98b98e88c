#pragma once
// A small scene for the customer display's tests: the session with a two-kind recipe of price 2.5 for
// every band, four animated customer cards with speech bubbles and patience dials, the animated ticket
// with its coin, the satisfaction meter with its bar, and the audio manager with the two judging sounds.
// It runs on a stepped clock with an in-memory store; the phrase table is a small fixed one.

#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "customers/OrderUI.h"
#include "customers/RadialProgress.h"
#include "customers/SatisfactionMeterUI.h"
#include "customers/TicketUI.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"
#include "scene/SessionPart.h"

namespace jb::test {

class CustomerScene {
 public:
  // The sounds and the recipe outlive the scene: they are declared before it.
  SoundAsset happySound;
  SoundAsset angrySound;
  Recipe recipe;

  CustomerScene();
  ~CustomerScene();

  Scene& scene() { return world.scene(); }
  GameManager& session() { return GameManager::Instance(); }
  OrderUI& card(int i) { return *SessionPart<OrderUI>(session().ordersUI[static_cast<size_t>(i)]); }
  TicketUI& ticket() { return *SessionPart<TicketUI>(session().ticket); }
  Animator& coin() { return *ticket().coinsAnimator; }
  SatisfactionMeterUI& meter() { return *SessionPart<SatisfactionMeterUI>(session().satisfactionMeter); }
  AudioManager& audio() { return AudioManager::Instance(); }

  // Starts the day after `lastDay` (one order up to day 10, two from day 11) and runs a frame.
  void StartDay(int32_t lastDay = 0);
  // Runs frames of 1/60 s until `done` holds, at most `seconds`; whether it held.
  template <class F> bool RunUntil(F done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      world.Step();
      if (done()) return true;
    }
    return false;
  }

  SteppedScene world;
};

}  // namespace jb::test
