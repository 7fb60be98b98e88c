// The built-in player on the real game scene: the whole road of one order (it presses start, cuts the
// recipe's fruit over the blender, taps the blender, and the customer judges and pays), and how it gives up
// when nothing can move on.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "content/ContentLoader.h"
#include "localisation/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "session/StoredMoment.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

std::shared_ptr<GameAssets> LoadAssets() {
  ContentResult loaded = ContentLoader().Load();
  EXPECT_TRUE(loaded) << loaded.error;
  auto assets = std::make_shared<GameAssets>();
  assets->content = std::move(loaded.content);
  assets->sounds = SoundLibrary(assets->content->sounds);
  return assets;
}

std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
  return text;
}

TEST(Autoplay, PlaysTheFirstDayAndTheCustomerPays) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  test::SteppedScene world({}, 1);
  Prefs::SetString("LastLogin", moment::ToText(Time::UtcUnixNow()));  // the gift was taken a moment ago
  world.Restart(GameSceneBuilder(LoadAssets()));
  world.scene().Build();

  // A played day resets the stall count: this limit is shorter than the day.
  Autoplay player(world.scene(), 60 * 20);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  DayReport report(1, out);
  int frames = 0;
  // A day of one order takes well under two minutes of play at 60 frames a second.
  for (; frames < 60 * 120 && !report.finished(); ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterFrame(world.scene());
  }
  ASSERT_TRUE(report.finished()) << "no day ended in " << frames << " frames: " << player.DescribeScreen();
  EXPECT_FALSE(player.stalled()) << player.stallMessage();
  GameManager& gm = *world.scene().FindObjectOfType<GameManager>();
  EXPECT_EQ(gm.Day(), 1);
  EXPECT_EQ(gm.happyClients + gm.regularClients, 1) << "the customer was served and pleased";
  EXPECT_GT(gm.LevelEarnings(), 0.0f) << "the customer paid";
  EXPECT_FLOAT_EQ(gm.Money(), 20.0f + gm.LevelEarnings());
  EXPECT_GE(player.swipes(), 1);
  EXPECT_EQ(player.taps(), 1);
  EXPECT_EQ(Prefs::GetInt("Day"), 1) << "the report saves the progress before printing";
  const std::string line = ReadAll(out);
  std::fclose(out);
  EXPECT_NE(line.find("day=1 orders=1"), std::string::npos) << line;
  EXPECT_NE(line.find("earnings=" ), std::string::npos) << line;
}

// A menu whose start button is gone: no day can begin, so the player gives up at its limit, naming the day
// it would have played and what the screen shows.
TEST(Autoplay, GivesUpWhenNoDayEndsAndSaysWhere) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  test::SteppedScene world({}, 1);
  Prefs::SetInt("Day", 4);
  Prefs::SetInt("TutorialStep", 6);
  Prefs::SetString("LastLogin", moment::ToText(Time::UtcUnixNow()));  // no gift to open first
  world.Restart(GameSceneBuilder(LoadAssets()));
  world.scene().Build();
  GameObject* start = world.scene().Find("StartButton");
  ASSERT_NE(start, nullptr);
  start->SetActive(false);

  constexpr int kLimit = 600;
  Autoplay player(world.scene(), kLimit);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  DayReport report(0, out);
  int frames = 0;
  for (; frames < 2 * kLimit && !player.stalled(); ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterFrame(world.scene());
  }
  ASSERT_TRUE(player.stalled()) << player.DescribeScreen();
  EXPECT_EQ(frames, kLimit) << "it gives up at its limit, not before";
  EXPECT_EQ(player.stallMessage().rfind("autoplay: stalled on day 5: ", 0), 0u) << player.stallMessage();
  EXPECT_NE(player.stallMessage().find("money 20.00"), std::string::npos) << player.stallMessage();

  report.PrintSummary(world.scene(), &player);
  const std::string summary = ReadAll(out);
  std::fclose(out);
  for (const char* key : {"days=0 ", "bought=0 ", "gifts=", "videos=0 ", "adverts=0 ", "lowest_money=20.00"})
    EXPECT_NE(summary.find(key), std::string::npos) << key << " in " << summary;
}

}  // namespace
}  // namespace jb
