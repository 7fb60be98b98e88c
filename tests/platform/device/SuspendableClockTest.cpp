#include "platform/device/SuspendableClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Platform.h"

namespace jb {
namespace {

// A window left for a while: the game's clock stands still, the date keeps up with the wall.
TEST(SuspendableClock, StandsStillInTheBackgroundWhileTheDateKeepsUp) {
  SteppedClock wall(1000.0);
  SuspendableClock clock(wall);
  wall.Advance(5);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 5);

  clock.Suspend(true);
  wall.Advance(60);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 5) << "no game or real time passes behind another window";
  EXPECT_DOUBLE_EQ(clock.UnixNow(), wall.UnixNow()) << "the date is the wall's, so a gift can fall due meanwhile";
  clock.Suspend(true);  // told again while still away: the stop keeps its start
  wall.Advance(10);

  clock.Suspend(false);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 5) << "it goes on from where it stopped, with no jump";
  wall.Advance(2);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 7);
  clock.Suspend(false);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 7);

  clock.Suspend(true);  // a second stop adds to the first
  wall.Advance(30);
  clock.Suspend(false);
  wall.Advance(1);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 8);
  EXPECT_DOUBLE_EQ(clock.UnixNow(), wall.UnixNow());
}

// The game is in the background until every cause of it is undone: a minimised window that regains focus
// is still minimised.
TEST(PlatformWindowState, InTheBackgroundUntilEveryCauseIsUndone) {
  using K = WindowEventKind;
  struct Case {
    const char* what;
    std::vector<K> events;
    bool inBackground;
  };
  const Case cases[] = {
      {"nothing happened", {}, false},
      {"focus lost", {K::FocusLost}, true},
      {"focus lost and back", {K::FocusLost, K::FocusGained}, false},
      {"minimised", {K::Minimised}, true},
      {"minimised, then focused but not restored", {K::Minimised, K::FocusLost, K::FocusGained}, true},
      {"minimised and restored", {K::Minimised, K::FocusLost, K::Restored, K::FocusGained}, false},
      {"sent to the background by the system", {K::EnteredBackground}, true},
      {"back from the system's background", {K::EnteredBackground, K::EnteredForeground}, false},
  };
  for (const Case& c : cases) {
    for (K undo : {K::FocusGained, K::Restored, K::EnteredForeground}) Platform::FeedWindowEvent(undo);
    for (K e : c.events) Platform::FeedWindowEvent(e);
    EXPECT_EQ(Platform::inBackground(), c.inBackground) << c.what;
  }
  for (K undo : {K::FocusGained, K::Restored, K::EnteredForeground}) Platform::FeedWindowEvent(undo);
}

}  // namespace
}  // namespace jb
