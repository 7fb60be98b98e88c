/*
 * Builds one scene with plain, turned and tinted sprites, a filled shape, a particle burst, a
 * moving trail and a text overlay, then checks the picture they leave together. The scene is
 * stepped for 20 short frames so that the moving parts have something to show, then drawn once
 * more and read back. The checks compare shares of changed pixels in chosen rectangles instead of
 * exact colours.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Trail.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Every kind of renderer in one frame, written to render/scene/everything.png for a look by eye; each must
// leave its mark where it was placed.
TEST(SceneDraw, EveryRendererAndTextShowInOneFrame) {
  // Declared first, so it is destroyed last: the label and the scene are gone before the fixture
  // clears the textures and fonts and closes the display.
  OffscreenDisplay display;
  SteppedScene s;
  Scene& scene = s.scene();
  const auto dir = TestDir("scene");
  const std::string orange = WriteFile(
      dir / "orange.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' viewBox='0 0 120 120'>"
      "<circle cx='60' cy='64' r='52' fill='#f08a1c'/><path d='M60 12 q16 -12 30 -4 q-14 10 -30 4' fill='#3a9a3a'/></svg>");
  scene.Create({.name = "Main Camera"}).AddComponent<Camera>();
  scene.Create({.name = "Orange", .position = {-2.5f, 5}}).AddComponent<SpriteRenderer>(Sprite::Load(orange));
  scene.Create({.name = "Turned", .position = {0, 5}, .eulerAngles = {0, 60, 30}})
      .AddComponent<SpriteRenderer>(Sprite::Load(orange));
  auto& tinted = scene.Create({.name = "Tinted", .position = {2.5f, 5}, .scale = {1.5f, 1.5f, 1}})
                     .AddComponent<SpriteRenderer>(Sprite::Load(orange));
  tinted.color = {0.4f, 0.6f, 1, 0.8f};
  tinted.flipX = true;
  auto& juice = scene.Create({.name = "Juice", .position = {0, -5}}).AddComponent<SpriteShape>();
  juice.points = {{{-3, -1.5f}}, {{3, -1.5f}}, {{3.5f, 1}}, {{0, 2}}, {{-3.5f, 1}}};
  juice.color = {0.9f, 0.3f, 0.2f, 1};
  GameObject& splash = scene.Create({.name = "Splash", .active = false, .position = {-3, 0}});
  auto& ps = splash.AddComponent<ParticleSystem>();
  ps.bursts = {{0, 40}};
  ps.coneAngle = 180;
  ps.startColor = {0.2f, 0.7f, 0.2f, 1};
  GameObject& blade = scene.Create({.name = "Blade", .position = {1, -1}});
  auto& trail = blade.AddComponent<Trail>();
  trail.startColor = {0.1f, 0.1f, 0.6f, 1};
  trail.time = 10;
  RenderSystem& render = scene.System<RenderSystem>();
  TextRenderer label;
  render.AddOverlay(0, [&] {
    label.Draw(render, "Fresh <color=#d03030>orange</color> juice: <b>3 coins</b> \xe2\x9c\x93",
               {.size = 64, .rich = true}, {80, 1500, 920, 240});
  });
  scene.Build();
  splash.SetActive(true);
  // Moving the blade before each step gives every frame a new position. It runs from x = 1 to 3.85
  // while y climbs from -1 to -0.4 and drops back every seventh step, which is a zigzag over
  // logical x 640 to 925, y 860 to 920.
  for (int i = 0; i < 20; ++i) {
    blade.transform.localPosition = {1 + 0.15f * static_cast<float>(i), -1 + 0.1f * static_cast<float>(i % 7)};
    s.Step(1, 1.0 / 60);
  }
  render.DrawFrame();
  const PixelImage frame = render.ReadFrame();
  ASSERT_TRUE(frame.SavePng((dir / "everything.png").string()));

  // The share of pixels unlike the background in a logical rectangle.
  auto marked = [&](Rect r) {
    int differ = 0, total = 0;
    // Logical y points up and output rows count down, so the rectangle's upper edge gives the
    // first row, and both axes are halved. For {260, 1430, 60, 60} that is rows 215 to 244 and
    // columns 130 to 159, 900 pixels.
    for (int y = static_cast<int>((1920 - r.y - r.height) / 2); y < static_cast<int>((1920 - r.y) / 2); ++y)
      for (int x = static_cast<int>(r.x / 2); x < static_cast<int>((r.x + r.width) / 2); ++x, ++total)
        differ += Near(frame.GetPixel(x, y), render.clearColor, 0.02f) ? 0 : 1;
    return total ? static_cast<float>(differ) / static_cast<float>(total) : 0.0f;
  };
  EXPECT_GT(marked({260, 1430, 60, 60}), 0.9f);    // the orange
  EXPECT_GT(marked({520, 1440, 40, 40}), 0.9f);    // the turned one, narrower
  EXPECT_LT(marked({470, 1410, 20, 20}), 0.5f);
  EXPECT_GT(marked({740, 1410, 100, 100}), 0.9f);  // the tinted one
  EXPECT_GT(marked({340, 360, 400, 100}), 0.9f);   // the juice shape
  // The burst is scattered, so a low bar is enough: 0.005 of 210 x 200 output pixels is 210
  // pixels.
  EXPECT_GT(marked({40, 760, 420, 400}), 0.005f);  // the particles, spread around (-3, 0)
  EXPECT_GT(marked({600, 800, 300, 200}), 0.01f);  // the trail
  if (TextRenderer::FontsAvailable()) {
    EXPECT_GT(marked({80, 1500, 920, 240}), 0.05f);  // the label
  }
}

}  // namespace
}  // namespace jb::test
