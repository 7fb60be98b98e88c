#pragma once
// A small session scene for tests: the session with every reference it needs, built from the shipped
// content, on a stepped clock with an in-memory store. Popups here have no animator, so a test ends a
// popup's hide by calling CloseAnimationEnd itself.

#include <functional>
#include <memory>

#include "blending/Mixer.h"
#include "content/ContentLoader.h"
#include "customers/OrderUI.h"
#include "customers/StarsFillUI.h"
#include "customers/TicketUI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "popups/EndLevelPopup.h"
#include "popups/Popup.h"
#include "services/Advertising.h"
#include "services/AnalyticsManager.h"
#include "services/GameServices.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"
#include "scene/SessionPart.h"

namespace jb::test {

class SessionScene {
 public:
  // Without services the session has no adverts and sends no analytics.
  explicit SessionScene(double unixStart = 1.8e9, GameServices services = {});

  Scene& scene() { return world.scene(); }
  // The session of the current scene (a reload or restart makes a new one).
  GameManager& session() { return GameManager::Instance(); }
  // Leaves the game (the session saves) and launches it again after `hoursLater` of clock time.
  // `meanwhile` runs between the two, as something done to the store while the game is not running.
  void Relaunch(double hoursLater = 0, const std::function<void()>& meanwhile = {});
  // Runs frames until a queued reload has happened.
  void Step(int frames = 1) { world.Step(frames); }
  // Plays the open order to its end: fruit of the recipe's targets, mix, serve, and the customer leaving.
  void ServeOpenOrder(LevelOfAngry mood);
  void PressEscape();
  // Closes a popup as its hide animation would.
  static void FinishClosing(Popup& popup) { popup.CloseAnimationEnd(); }

  const GameContent& content() const { return *content_; }
  Popup& prize() { return *SessionPart<Popup>(session().prizePopup); }

  SteppedScene world;

 private:
  Scene::Builder Builder();
  std::shared_ptr<GameContent> content_;
  GameServices services_;
};

}  // namespace jb::test
