// The pause popup of a day and the rules of popups open together: the game runs again only when the last
// popup has closed, and a prompt whose time has come waits for the popup in front of it.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "popups/PausePopup.h"
#include "scene/ReturningPlayerScene.h"

namespace jb::test {
namespace {

class DayScene : public ReturningPlayerScene {
 public:
  explicit DayScene(float money = 50, int32_t fruit = 200)
      : ReturningPlayerScene({.day = 4, .money = money, .fruit = fruit, .giftDue = false}) {}
  void StartDay() {
    session().StartLevel();
    Run(1.0);
    ASSERT_EQ(session().Day(), 5);
    ASSERT_FALSE(session().isInMenu);
  }
  PausePopup& pause() { return *Find("PausePopup").GetComponent<PausePopup>(); }
  void PressEscape() {
    Input::SetKey(KeyCode::Escape, true);
    world.Step();
    Input::SetKey(KeyCode::Escape, false);
    world.Step();
  }
};

TEST(PausePopup, HoldsTheDayStillUntilResumed) {
  DayScene game;
  game.StartDay();
  game.Press("PauseButton");
  ASSERT_TRUE(game.Shown("PausePopup"));
  EXPECT_EQ(Time::timeScale(), 0) << "the customers' patience stands still";
  EXPECT_TRUE(game.Shown("PauseResumeButton"));
  EXPECT_TRUE(game.Shown("PauseSettingsButton"));
  EXPECT_TRUE(game.Shown("PauseMenuButton"));
  game.Run(3.0);
  EXPECT_EQ(Time::timeScale(), 0);
  game.Press("PauseResumeButton");
  game.Run(0.5);
  EXPECT_FALSE(game.Shown("PausePopup"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(game.session().mainMenu) << "the day goes on";
  EXPECT_EQ(game.session().Day(), 5);
}

TEST(PausePopup, TheMenuAsksOnceBeforeTheDayIsGivenUp) {
  DayScene game;
  game.StartDay();
  game.Press("PauseButton");
  game.Press("PauseMenuButton");
  game.Run(0.5);
  EXPECT_TRUE(game.Shown("LeaveQuestion"));
  EXPECT_FALSE(game.Shown("PauseMenuButton")) << "the question replaces the three choices";
  EXPECT_FALSE(game.session().mainMenu) << "nothing is given up before the answer";
  EXPECT_EQ(Time::timeScale(), 0);

  game.Press("PauseStayButton");
  EXPECT_FALSE(game.Shown("LeaveQuestion"));
  EXPECT_TRUE(game.Shown("PauseResumeButton"));

  game.Press("PauseMenuButton");
  game.Press("PauseLeaveButton");
  game.world.Step(2);
  EXPECT_TRUE(game.session().mainMenu) << "a new session in the menu";
  EXPECT_EQ(game.session().Day(), 4) << "the unfinished day is taken back, to be played again";
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PausePopup, OpensAgainWithItsChoicesAfterAQuestionLeftUnanswered) {
  DayScene game;
  game.StartDay();
  game.Press("PauseButton");
  game.Press("PauseMenuButton");
  game.pause().Resume();
  game.Run(0.5);
  game.Press("PauseButton");
  EXPECT_TRUE(game.Shown("PauseResumeButton"));
  EXPECT_FALSE(game.Shown("LeaveQuestion"));
}

TEST(PausePopup, TheSettingsOverItKeepTheGameStillWhenTheyClose) {
  DayScene game;
  game.StartDay();
  game.Press("PauseButton");
  game.Press("PauseSettingsButton");
  game.Run(0.5);
  ASSERT_TRUE(game.Shown("SettingsPopup"));
  game.Press("SettingsCloseButton");
  game.Run(0.5);
  EXPECT_FALSE(game.Shown("SettingsPopup"));
  EXPECT_TRUE(game.Shown("PausePopup"));
  EXPECT_EQ(Time::timeScale(), 0) << "the pause still holds the game";
  game.Press("PauseResumeButton");
  game.Run(0.5);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PausePopup, TheBackKeyStillGoesStraightToTheMenu) {
  for (bool paused : {false, true}) {
    DayScene game;
    game.StartDay();
    if (paused) game.Press("PauseButton");
    game.PressEscape();
    EXPECT_TRUE(game.session().mainMenu) << "paused " << paused;
    EXPECT_EQ(game.session().Day(), 4) << "paused " << paused;
  }
}

TEST(PausePopup, ThePauseButtonDoesNothingInTheMenu) {
  DayScene game;
  game.Find("PauseButton").GetComponent<TintedButton>()->onClick().Invoke();
  game.Run(0.5);
  EXPECT_FALSE(game.Shown("PausePopup"));
  EXPECT_EQ(Time::timeScale(), 1);
}

// The out-of-money prompt's conditions come true while the settings are open: it waits for them to close,
// and the game stays still all along, with one popup on screen at a time.
TEST(OnePromptAtATime, APromptWaitsForThePopupInFrontOfIt) {
  DayScene game(50, 200);
  game.StartDay();
  game.Press("PlaySettingsButton");
  game.Run(0.5);
  ASSERT_TRUE(game.Shown("SettingsPopup"));
  game.session().SetMoney(2);
  game.session().SetFruitAmmount(0);
  game.Run(1.0);
  EXPECT_FALSE(game.session().noMoreMoneyPopup->gameObject().activeSelf()) << "not behind the settings";
  game.Press("SettingsCloseButton");
  game.Run(1.0);
  EXPECT_TRUE(game.session().noMoreMoneyPopup->gameObject().activeSelf()) << "once they have closed";
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace jb::test
