// The background chooser: the day when the scene first shows it picks the bar's picture.

#include <gtest/gtest.h>

#include "customers/BackgroundChooser.h"
#include "platform/render/SpriteRenderer.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Checks how a stored day and an optional forced index decide which sprite the chooser puts on its
// renderer at startup. ShownAfterStart builds a fresh scene, steps it one frame and returns the
// shown sprite's scale, which serves as the picture's identity. The last test keeps its scene
// running to show that the choice is made once.
Sprite Tagged(float pixelsPerUnit) {
  Sprite sprite;
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

// The pictures are told apart by their scale: picture i has i + 1 pixels per unit; the renderer starts with 99.
float ShownAfterStart(int32_t storedDay, int32_t index, size_t pictures = 3) {
  SteppedScene world;
  // Day 0 leaves the key unwritten, so that case covers a store with no saved day.
  if (storedDay > 0) world.store().SetInt("Day", storedDay);
  SpriteRenderer* shown = nullptr;
  world.Restart([&](Scene& s) {
    s.Create({.name = "GameManager"}).AddComponent<GameManager>();
    GameObject& back = s.Create({.name = "Background"});
    SpriteRenderer& renderer = back.AddComponent<SpriteRenderer>();
    // No listed picture has scale 99, so getting 99 back means the chooser left the sprite alone.
    renderer.sprite.pixelsPerUnit = 99;
    shown = &renderer;
    BackgroundChooser& chooser = back.AddComponent<BackgroundChooser>();
    chooser.backgroundImage = renderer;
    for (size_t i = 0; i < pictures; ++i)
      chooser.backgrounds.push_back(Tagged(static_cast<float>(i + 1)));
    chooser.index = index;
  });
  world.scene().Build();
  world.Step();
  return shown->sprite.pixelsPerUnit;
}

TEST(BackgroundChooser, TheDayPicksThePictureUnlessTheSceneForcesOne) {
  struct Case {
    int32_t day, index;
    float shown;
  };
  const Case cases[] = {
      {0, -1, 1},   {1, -1, 1},   {60, -1, 1},  {61, -1, 2}, {120, -1, 2},
      {121, -1, 3}, {500, -1, 3}, {1, 2, 3},    {200, 0, 1},
      {5, 7, 99},   // a forced picture the list lacks keeps what the renderer shows
      {5, -3, 99},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ShownAfterStart(c.day, c.index), c.shown) << c.day << " " << c.index;
  // Day 130 calls for the third picture, as days from 121 do, and the list holds two; the choice
  // isn't clamped to the last one.
  EXPECT_FLOAT_EQ(ShownAfterStart(130, -1, 2), 99) << "a list short of the day's picture changes nothing";
}

TEST(BackgroundChooser, ADayChangeLaterKeepsThePicture) {
  SteppedScene world;
  // Day 60 is the last day of the first picture, so choosing again on day 61 would show scale 2.
  world.store().SetInt("Day", 60);
  SpriteRenderer* shown = nullptr;
  world.Restart([&](Scene& s) {
    s.Create({.name = "GameManager"}).AddComponent<GameManager>();
    GameObject& back = s.Create({.name = "Background"});
    BackgroundChooser& chooser = back.AddComponent<BackgroundChooser>();
    shown = &back.AddComponent<SpriteRenderer>();
    chooser.backgroundImage = shown;
    chooser.backgrounds = {Tagged(1), Tagged(2), Tagged(3)};
  });
  world.scene().Build();
  world.Step();
  GameManager::Instance().SetDay(61);
  GameManager::Instance().onNewDay.Invoke();
  world.Step(3);
  EXPECT_FLOAT_EQ(shown->sprite.pixelsPerUnit, 1);
}

}  // namespace
}  // namespace jb::test
