#pragma once
// The whole game scene for a returning player past the tutorial: the stored day, money and (when given) fruit,
// and the gift taken already unless it is asked to be due. Buttons are pressed by name as their clicks would.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "i18n/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "session/StoredMoment.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"

namespace jb::test {

struct ReturningPlayer {
  int32_t day = 3;
  float money = 20;
  std::optional<int32_t> fruit;  // the store's default when not given
  bool giftDue = false;
  const char* bestRows = nullptr;  // the stored "BestRows" text, when given
};

class ReturningPlayerScene {
 public:
  explicit ReturningPlayerScene(const ReturningPlayer& player) {
    I18n::Reset();
    I18n::LoadLanguage("en");
    world.store().SetInt("Day", player.day);
    world.store().SetFloat("Money", player.money);
    if (player.fruit) world.store().SetInt("FruitAmmount", *player.fruit);
    world.store().SetInt("TutorialStep", 6);
    if (player.bestRows) world.store().SetString("BestRows", player.bestRows);
    if (!player.giftDue) world.store().SetString("LastLogin", moment::ToText(Time::UtcUnixNow()));
    world.Restart(GameSceneBuilder(ShippedAssets()));
    world.scene().Build();
    world.Step();
  }
  GameManager& session() { return GameManager::Instance(); }
  GameObject& Find(const char* name) {
    GameObject* obj = world.scene().Find(name, true);
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }
  bool Shown(const char* name) { return Find(name).activeInHierarchy(); }
  // Presses a button of the scene by name, as its click would.
  void Press(const char* name) {
    GameObject& obj = Find(name);
    ASSERT_TRUE(obj.activeInHierarchy()) << name << " is not on screen";
    if (auto* tinted = obj.GetComponent<TintedButton>()) {
      ASSERT_FALSE(tinted->isDisabled) << name;
      tinted->onClick().Invoke();
    } else if (auto* animated = obj.GetComponent<AnimatedButton>()) {
      ASSERT_TRUE(animated->isEnabled) << name;
      animated->onClick().Invoke();
    } else {
      ADD_FAILURE() << name << " is no button";
    }
  }
  void Run(double seconds) { world.RunFor(seconds); }

  SteppedScene world;
};

// A new player's first day, started: the gift taken (a day-1 gift holds no fruit), in English, the first
// fruit already thrown.
inline GameManager& StartNewPlayersFirstDay(SteppedScene& world) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  world.store().SetString("LastLogin", moment::ToText(Time::UtcUnixNow()));
  world.Restart(GameSceneBuilder(ShippedAssets()));
  world.scene().Build();
  world.Step();
  GameManager& gm = GameManager::Instance();
  gm.StartLevel();
  world.RunFor(1.5);
  return gm;
}

}  // namespace jb::test
