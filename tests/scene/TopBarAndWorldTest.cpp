// The game scene's top bar and world as built: the background for the stored day, the fruit stock's buttons,
// the blender's vibration, and the sound at the jar's mouth while a day is played.

#include <gtest/gtest.h>

#include <memory>

#include "app/Autoplay.h"
#include "audio/AudioTrigger.h"
#include "content/ContentLoader.h"
#include "customers/FruitCount.h"
#include "localisation/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"

namespace jb::test {
namespace {

std::shared_ptr<GameAssets> LoadAssets() {
  ContentResult loaded = ContentLoader().Load();
  EXPECT_TRUE(loaded) << loaded.error;
  auto assets = std::make_shared<GameAssets>();
  assets->content = std::move(loaded.content);
  assets->sounds = SoundLibrary(assets->content->sounds);
  return assets;
}

class GameSceneAt {
 public:
  explicit GameSceneAt(int32_t storedDay) {
    I18n::Reset();
    I18n::LoadLanguage("en");
    if (storedDay > 0) world.store().SetInt("Day", storedDay);
    world.Restart(GameSceneBuilder(LoadAssets()));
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
    FruitCount& fruits = *game.session().fruits;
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

}  // namespace
}  // namespace jb::test
