#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/device/Input.h"
#include "platform/device/Platform.h"

namespace jb::test {
namespace {

// The headless display is 540 x 960: one window pixel is two logical pixels, y flipped.
class PointerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Platform::ResetPointer();
  }
  void TearDown() override {
    Input::Reset();
    Platform::ResetPointer();
  }
  OffscreenDisplay display;
};

TEST_F(PointerInput, MouseMovesAndPressesThePointerInLogicalPixels) {
  Platform::FeedMouse(PointerEventKind::Move, -1, {135, 240});
  EXPECT_EQ(Input::mousePosition(), (Vector2{270, 1440}));
  Platform::FeedMouse(PointerEventKind::Down, 0, {270, 480});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{540, 960}));
  EXPECT_EQ(Input::touchCount(), 0);  // a mouse button is no touch
  Platform::FeedMouse(PointerEventKind::Up, 0, {270, 480});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PointerInput, TheFirstFingerIsThePointerAndTouchMiceCountOnce) {
  Platform::FeedFinger(PointerEventKind::Down, 7, {0.25f, 0.75f});
  // SDL sends a mouse copy of the same touch; it must not move or press anything.
  Platform::FeedMouse(PointerEventKind::Down, 0, {500, 10}, true);
  Platform::FeedMouse(PointerEventKind::Move, -1, {500, 10}, true);
  EXPECT_EQ(Input::mousePosition(), (Vector2{270, 480}));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);

  Platform::FeedFinger(PointerEventKind::Down, 9, {0.9f, 0.1f});  // a second finger only counts
  Platform::FeedFinger(PointerEventKind::Move, 9, {0.8f, 0.2f});
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), (Vector2{270, 480}));
  Platform::FeedFinger(PointerEventKind::Move, 7, {0.5f, 0.5f});
  EXPECT_EQ(Input::mousePosition(), (Vector2{540, 960}));

  Platform::FeedFinger(PointerEventKind::Up, 9, {0.8f, 0.2f});
  EXPECT_TRUE(Input::GetMouseButton(0));  // lifting the other finger keeps the press
  Platform::FeedFinger(PointerEventKind::Up, 7, {0.5f, 0.0f});
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{540, 1920}));
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace jb::test
