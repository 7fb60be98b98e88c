// The built-in player on the real game scene: the whole road of one order (it presses start, cuts the
// recipe's fruit over the blender, taps the blender, and the customer judges and pays); the days after it,
// with the gift, the shop, the out-of-money video and a full-screen advert; and how it gives up when nothing
// can move on.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/DayEnd.h"
#include "app/DayReport.h"
#include "i18n/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "session/StoredMoment.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// The day report as the program drives it after each frame: the lowest money, and a day's line at its end.
class Reporter : public DayReport {
 public:
  using DayReport::DayReport;
  void AfterEachFrame(Scene& scene) {
    NoteFrame(scene);
    if (const GameManager* gm = days_.AfterFrame(scene)) DayEnded(*gm);
  }

 private:
  DayEnd days_;
};


// The fruit of the cheapest offer in the shop.
int32_t CheapestOffer(const GameAssets& assets) {
  const ShopOffer* best = nullptr;
  for (const ShopOffer& offer : assets.content->offers)
    if (!best || offer.price < best->price) best = &offer;
  return best ? best->ammount : -1;
}

// Plays until `days` days have ended, the player gives up, or an hour of frames has passed.
void PlayDays(test::SteppedScene& world, Autoplay& player, Reporter& report) {
  for (int frames = 0; frames < 60 * 60 * 60 && !report.finished() && !player.stalled(); ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterEachFrame(world.scene());
  }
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
  world.Restart(GameSceneBuilder(test::ShippedAssets()));
  world.scene().Build();

  // A played day resets the stall count: this limit is shorter than the day.
  Autoplay player(world.scene(), 60 * 20);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Reporter report(1, out);
  int frames = 0;
  // A day of one order takes well under two minutes of play at 60 frames a second.
  for (; frames < 60 * 120 && !report.finished(); ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterEachFrame(world.scene());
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

// A new player: the gift waiting at the first start is opened and collected; the tutorial's day gives no
// fruit, so on the second day the stock is out and the player buys the cheapest offer through the prompt and
// the confirmation, and goes on serving.
TEST(Autoplay, CollectsTheGiftAndBuysFruitWhenTheStockRunsOut) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  LocalAdNetwork ads;  // outlives the scene, as the app's does
  test::SteppedScene world({}, 1);
  std::shared_ptr<GameAssets> assets = test::ShippedAssets();
  assets->services.ads = &ads;
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();

  Autoplay player(world.scene());
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Reporter report(3, out);
  PlayDays(world, player, report);
  const std::string lines = ReadAll(out);
  std::fclose(out);
  ASSERT_TRUE(report.finished()) << player.stallMessage() << "\n" << lines;
  GameManager& gm = *world.scene().FindObjectOfType<GameManager>();
  EXPECT_EQ(gm.Day(), 3) << lines;
  EXPECT_EQ(player.stats().gifts, 1);
  EXPECT_GE(player.stats().bought, CheapestOffer(*assets)) << "the stock ran out on day 2";
  EXPECT_EQ(player.stats().bought % CheapestOffer(*assets), 0) << "only the cheapest offer is bought";
  EXPECT_EQ(player.stats().videos, 0) << "there was money to buy with";
  EXPECT_NE(lines.find("day=2 orders=1 happy=1"), std::string::npos) << lines;
}

// A player with no money and no fruit: the out-of-money prompt's video is watched to the end, its money buys
// fruit, the day is served, and the full-screen advert after day 7 is skipped on the way to day 8.
TEST(Autoplay, WatchesTheVideoWhenBrokeAndSkipsTheAdvertAfterDaySeven) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  LocalAdNetwork ads;  // outlives the scene, as the app's does
  test::SteppedScene world({}, 1);
  Prefs::SetInt("Day", 6);
  Prefs::SetInt("TutorialStep", 6);
  Prefs::SetFloat("Money", 3);
  Prefs::SetInt("FruitAmmount", 0);
  std::shared_ptr<GameAssets> assets = test::ShippedAssets();
  assets->services.ads = &ads;
  // A first launch stores the login moment, so the next one has no gift due.
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.scene().FindObjectOfType<GameManager>()->SaveProgress(true);
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();

  Autoplay player(world.scene());
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Reporter report(1, out);
  PlayDays(world, player, report);
  ASSERT_TRUE(report.finished()) << player.stallMessage();
  // On to the next day: past the advert and the end-of-day popup.
  for (int frames = 0; frames < 60 * 60 && world.scene().FindObjectOfType<GameManager>()->Day() < 8; ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterEachFrame(world.scene());
  }
  const std::string lines = ReadAll(out);
  std::fclose(out);
  GameManager& gm = *world.scene().FindObjectOfType<GameManager>();
  EXPECT_EQ(gm.Day(), 8) << player.DescribeScreen() << "\n" << lines;
  EXPECT_EQ(player.stats().gifts, 0);
  EXPECT_EQ(player.stats().videos, 1);
  EXPECT_EQ(player.stats().bought, CheapestOffer(*assets));
  EXPECT_EQ(player.stats().adverts, 1);
  EXPECT_NE(lines.find("day=7 "), std::string::npos) << lines;
  EXPECT_EQ(lines.find("happy=0"), std::string::npos) << lines;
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
  world.Restart(GameSceneBuilder(test::ShippedAssets()));
  world.scene().Build();
  GameObject* start = world.scene().Find("StartButton");
  ASSERT_NE(start, nullptr);
  start->SetActive(false);

  constexpr int kLimit = 600;
  Autoplay player(world.scene(), kLimit);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Reporter report(0, out);
  int frames = 0;
  for (; frames < 2 * kLimit && !player.stalled(); ++frames) {
    player.BeforeFrame();
    world.Step();
    report.AfterEachFrame(world.scene());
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
