#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  SteppedScene s;
  GameObject& cameraObject = s.scene().Create({.name = "Main Camera"});
  Camera& camera = cameraObject.AddComponent<Camera>();
  s.scene().Build();
  EXPECT_EQ(Camera::main(), &camera);

  struct Case {
    Vector3 cameraAt;
    float size;
    Vector2 screen, world;
  } cases[] = {
      {{0, 0, 0}, 9.6f, {540, 960}, {0, 0}},             // the centre of the screen
      {{0, 0, 0}, 9.6f, {0, 0}, {-5.4f, -9.6f}},         // bottom left: 100 pixels a unit
      {{0, 0, 0}, 9.6f, {1080, 1920}, {5.4f, 9.6f}},     // top right
      {{3, -2, -10}, 9.6f, {540, 960}, {3, -2}},         // follows the camera's position, not its z
      {{0, 0, 0}, 4.8f, {740, 960}, {1, 0}},             // zoomed in: 200 pixels a unit
      {{1, 1, 0}, 19.2f, {590, 1010}, {2, 2}},
  };
  for (const Case& c : cases) {
    cameraObject.transform.localPosition = c.cameraAt;
    camera.orthographicSize = c.size;
    const Vector3 world = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    const Vector3 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  }
}

TEST(Camera, MainIsTheFirstEnabledCamera) {
  SteppedScene s;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = s.scene().Create({.name = "A"}).AddComponent<Camera>();
  Camera& second = s.scene().Create({.name = "B"}).AddComponent<Camera>();
  s.scene().Build();
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
}

TEST(Letterbox, WindowPixelsMapToLogicalPixels) {
  struct Case {
    int w, h;
    Vector2 window, logical;
  } cases[] = {
      {540, 960, {0, 0}, {0, 1920}},           // top left of the window is the top left of the screen
      {540, 960, {540, 960}, {1080, 0}},       // bottom right
      {540, 960, {270, 480}, {540, 960}},
      {1080, 1920, {108, 192}, {108, 1728}},   // one to one, y flipped
      {1920, 1080, {960, 540}, {540, 960}},    // landscape: bars left and right
      {1920, 1080, {656.25f, 0}, {0, 1920}},   // the left edge of the picture
      {1920, 1080, {93.75f, 540}, {-1000, 960}},  // in the bar: outside the screen
      {1080, 2400, {540, 240}, {540, 1920}},   // a tall phone: bars above and below
      {1080, 2400, {540, 2160}, {540, 0}},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::Fit(c.w, c.h);
    const Vector2 logical = box.OutputToLogical(c.window);
    EXPECT_NEAR(logical.x, c.logical.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(logical.y, c.logical.y, 0.01f) << c.w << "x" << c.h;
    const Vector2 back = box.LogicalToOutput(logical);
    EXPECT_NEAR(back.x, c.window.x, 0.01f);
    EXPECT_NEAR(back.y, c.window.y, 0.01f);
  }
}

TEST(Letterbox, AnEmptyWindowMapsNothing) {
  const Letterbox box = Letterbox::Fit(0, 0);
  EXPECT_EQ(box.scale, 0);
  EXPECT_EQ(box.OutputToLogical({10, 10}), (Vector2{}));
}

}  // namespace
}  // namespace jb::test
