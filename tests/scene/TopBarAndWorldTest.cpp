// The game scene's top bar and world as built: the background for the stored day, the fruit stock's buttons,
// the blender's vibration, and the sound at the jar's mouth while a day is played.

#include <gtest/gtest.h>

#include <memory>

#include "app/Autoplay.h"
#include "audio/AudioTrigger.h"
#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "i18n/I18n.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"

namespace jb::test {
namespace {


class GameSceneAt {
 public:
  explicit GameSceneAt(int32_t storedDay) {
    I18n::Reset();
    I18n::LoadLanguage("en");
    if (storedDay > 0) world.store().SetInt("Day", storedDay);
    world.Restart(GameSceneBuilder(ShippedAssets()));
    world.scene().Build();
    world.Step();
  }
  GameManager& session() { return GameManager::Instance(); }
  GameObject& Find(const char* name) { return *world.scene().Find(name, true); }

  SteppedScene world;
};

TEST(GameSceneWorld, TheBackgroundIsTheStoredDaysPicture) {
  struct Case {
    int32_t day;
    const char* art;
  };
  for (const Case& c : {Case{0, "art/background.svg"}, Case{61, "art/background_evening.svg"},
                        Case{121, "art/background_night.svg"}}) {
    GameSceneAt game(c.day);
    const SpriteRenderer& back = *game.Find("Background").GetComponent<SpriteRenderer>();
    EXPECT_EQ(back.sprite.texture.path(), c.art) << "day " << c.day;
  }
}

TEST(GameSceneTopBar, TheFruitButtonsWaitForTheSecondDay) {
  for (int32_t day : {0, 1, 2}) {
    GameSceneAt game(day);
    FruitCount& fruits = *SessionPart<FruitCount>(game.session().fruits);
    ASSERT_TRUE(fruits.buyButton && fruits.plusButton);
    EXPECT_EQ(fruits.buyButton->isDisabled, day < 2) << "day " << day;
    EXPECT_EQ(fruits.plusButton->isEnabled, day >= 2) << "day " << day;
  }
}

TEST(GameSceneWorld, APlayedDaySoundsTheJarsMouthAndVibratesWithTheShippedPatterns) {
  GameSceneAt game(0);
  GameManager& gm = game.session();
  ASSERT_NE(gm.RumbleWaveFormAsset, nullptr);
  ASSERT_NE(gm.WaveFormAsset, nullptr);
  EXPECT_FALSE(gm.AHAPFile.empty());
  EXPECT_FALSE(gm.RumbleWaveFormAsset->timings.empty());

  AudioTrigger& rim = *game.Find("BlenderRim").GetComponent<AudioTrigger>();
  ASSERT_NE(rim.sound, nullptr);
  Autoplay player(game.world.scene(), 60 * 20);
  for (int frame = 0; frame < 60 * 120 && gm.happyClients + gm.regularClients == 0; ++frame) {
    player.BeforeFrame();
    game.world.Step();
  }
  ASSERT_EQ(gm.happyClients + gm.regularClients, 1) << player.DescribeScreen();
  EXPECT_GE(rim.playedNumber, 1) << "the pieces fell in through the jar's mouth";
}

TEST(GameSceneTopBar, EveryCoinACustomerPaysBumpsTheMoneyCounter) {
  GameSceneAt game(0);
  GameManager& gm = game.session();
  Animator& coin = *gm.coins->GetComponent<Animator>();
  Autoplay player(game.world.scene(), 60 * 20);
  // Day 1's customer pays 2.50 on the ticket: coins of 1, 1 and 0.5, each one bump of the money counter. The
  // count stops when the customer has left, before the end of the day pays any tip.
  int bumps = 0;
  bool wasBumping = false;
  for (int frame = 0; frame < 60 * 120 && gm.happyClients + gm.regularClients == 0; ++frame) {
    player.BeforeFrame();
    game.world.Step();
    const bool bumping = coin.IsInState("Bump");
    if (bumping && !wasBumping) ++bumps;
    wasBumping = bumping;
  }
  ASSERT_EQ(gm.happyClients, 1) << player.DescribeScreen();
  EXPECT_EQ(bumps, 3);
}

// Money and fruit still counting in are the player's as soon as they are granted: every save writes them as
// already had, the counters then pay nothing twice, and leaving during a count keeps what it still owed.
TEST(GameSceneSave, WhatTheCountersStillOweIsSavedAsThePlayers) {
  GameSceneAt game(3);
  GameManager& gm = game.session();
  KeyValueStore& store = game.world.store();
  const float money = gm.Money();
  const int32_t fruit = gm.FruitAmmount();

  gm.AddFruits(50, true);
  gm.AddMoney(4, true);
  game.world.Step(3);
  ASSERT_GT(dynamic_cast<FruitCount&>(*gm.fruits).currentFruits, 0) << "the count is still under way";
  gm.SaveProgress(false);
  EXPECT_EQ(store.GetInt("FruitAmmount", -1), fruit + 50);
  EXPECT_FLOAT_EQ(store.GetFloat("Money", -1), money + 4);

  game.world.RunFor(2);
  EXPECT_EQ(gm.FruitAmmount(), fruit + 50);
  EXPECT_FLOAT_EQ(gm.Money(), money + 4);
  gm.SaveProgress(false);
  EXPECT_EQ(store.GetInt("FruitAmmount", -1), fruit + 50) << "nothing is counted twice";

  // Leaving the game mid-count: the interface goes first, the session saves last.
  gm.AddFruits(30, true);
  gm.AddMoney(2.5f, true);
  game.world.Step(2);
  game.world.Restart(GameSceneBuilder(ShippedAssets()));
  EXPECT_EQ(store.GetInt("FruitAmmount", -1), fruit + 80);
  EXPECT_FLOAT_EQ(store.GetFloat("Money", -1), money + 6.5f);
}

}  // namespace
}  // namespace jb::test
