// The start popup and the level-selection screen in the game scene, pressed through as a player would: the
// day card, the days button, a day's cell and the popup's play button.

#include <gtest/gtest.h>

#include <string>

#include "customers/StarsFillUI.h"
#include "popups/LevelSelectPopup.h"
#include "popups/StartDayPopup.h"
#include "scene/ReturningPlayerScene.h"

namespace jb::test {
namespace {

StartDayPopup& StartPopup(ReturningPlayerScene& s) {
  return *s.Find("StartDayPopup").GetComponent<StartDayPopup>();
}
LevelSelectPopup& Levels(ReturningPlayerScene& s) {
  return *s.Find("LevelSelectPopup").GetComponent<LevelSelectPopup>();
}

TEST(DaySelection, TheLevelSelectionScreenTheStartPopupAndDaysOffered) {
  EXPECT_TRUE(LevelSelectPopup::DaysOffered(0).empty());
  EXPECT_TRUE(LevelSelectPopup::DaysOffered(2).empty()) << "days 1 and 2 are not offered again";
  EXPECT_EQ(LevelSelectPopup::DaysOffered(5), (std::vector<int32_t>{3, 4, 5}));
}

TEST(DaySelection, ANewPlayersDayCardOpensTheFirstDayAndThereIsNoDaysButton) {
  ReturningPlayerScene s({.day = 2, .money = 30, .fruit = 300});
  EXPECT_FALSE(s.Shown("MenuDaysButton")) << "nothing to play again before day 3 has ended";
  s.Press("DayCard");
  s.Run(0.5);
  ASSERT_TRUE(s.Shown("StartDayPopup"));
  EXPECT_EQ(StartPopup(s).day(), 3);
  EXPECT_EQ(StartPopup(s).dayText->text, "Day 3");
  EXPECT_EQ(StartPopup(s).customersText->text, "1 customer");
  EXPECT_FALSE(s.Shown("BestRow")) << "a day not yet played has no row";
  s.Press("StartDayPlayButton");
  s.Run(1.0);
  GameManager& gm = s.session();
  EXPECT_FALSE(gm.isInMenu);
  EXPECT_EQ(gm.Day(), 3);
  EXPECT_FALSE(gm.Replaying()) << "the next day is the player's own";
}

TEST(DaySelection, AnEndedDayIsChosenFromItsCellShownWithItsBestRowAndPlayedAgain) {
  ReturningPlayerScene s({.day = 20, .money = 30, .fruit = 300, .bestRows = "3:100;11:50;20:67"});

  ASSERT_TRUE(s.Shown("MenuDaysButton"));
  s.Press("MenuDaysButton");
  s.Run(0.5);
  LevelSelectPopup& levels = Levels(s);
  ASSERT_TRUE(s.Shown("LevelSelectPopup"));
  // Days 3 to 20, twelve to a page: it opens on the latest, days 15 to 20.
  EXPECT_EQ(levels.pages(), 2);
  EXPECT_EQ(levels.page(), 1);
  EXPECT_EQ(levels.cells[0].dayText->text, "Day 15");
  EXPECT_TRUE(levels.cells[5].root->activeSelf());
  EXPECT_FALSE(levels.cells[6].root->activeSelf()) << "no cell past the last ended day";
  EXPECT_FLOAT_EQ(levels.cells[5].stars->ammount, 0.67f);
  EXPECT_FALSE(s.Shown("LevelsNextButton"));
  s.Press("LevelsPreviousButton");
  EXPECT_EQ(levels.cells[0].dayText->text, "Day 3");
  EXPECT_FLOAT_EQ(levels.cells[0].stars->ammount, 1);
  EXPECT_FLOAT_EQ(levels.cells[1].stars->ammount, 0) << "a day with no row shows an empty one";
  EXPECT_FALSE(s.Shown("LevelsPreviousButton"));

  s.Press("DayCell8");  // day 11
  s.Run(0.5);
  EXPECT_FALSE(s.Shown("LevelSelectPopup"));
  ASSERT_TRUE(s.Shown("StartDayPopup"));
  EXPECT_EQ(StartPopup(s).dayText->text, "Day 11");
  EXPECT_EQ(StartPopup(s).customersText->text, "2 customers");
  EXPECT_TRUE(s.Shown("BestRow"));
  EXPECT_FLOAT_EQ(StartPopup(s).stars->ammount, 0.5f);

  s.Press("StartDayPlayButton");
  s.Run(1.0);
  GameManager& gm = s.session();
  EXPECT_FALSE(gm.isInMenu);
  EXPECT_TRUE(gm.Replaying());
  EXPECT_EQ(gm.Day(), 11);
  EXPECT_EQ(gm.ProgressDay(), 20);
  EXPECT_EQ(gm.levelOrderCount, 2);
}

}  // namespace
}  // namespace jb::test
