// A window without a GPU: frames paced to the display, and no software OpenGL loaded to show them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/device/Platform.h"
#include "platform/render/Display.h"

namespace jb::test {
namespace {

// A window on SDL's offscreen video driver drawn by the software renderer, for the test's lifetime.
struct SoftwareWindow {
  SoftwareWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    started = Platform::Start({.headless = false});
  }
  ~SoftwareWindow() {
    Platform::Stop();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  bool started = false;
};

TEST(FramePacing, TheSoftwareRendererShowsItsFramesWithoutAnAcceleratedFramebuffer) {
  SoftwareWindow window;
  ASSERT_TRUE(window.started) << Platform::error();
  EXPECT_FALSE(Display::isOffscreen());
  EXPECT_TRUE(Display::isSoftware());
  // Without the hint, SDL makes an OpenGL renderer only to blit the window's surface.
  EXPECT_FALSE(Display::framebufferAcceleration());
}

TEST(FramePacing, FramesThatDoNotWaitForTheScreenComeAtTheDisplaysRate) {
  SoftwareWindow window;
  ASSERT_TRUE(window.started) << Platform::error();
  const double period = Platform::framePeriod();
  ASSERT_GT(period, 0.0);
  ASSERT_LT(period, 0.1);
  Platform::PaceFrame();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kFrames = 10;
  for (int i = 0; i < kFrames; ++i) Platform::PaceFrame();  // frames that cost nothing
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, kFrames * period * 0.9) << "ten empty frames must take ten of the display's frame times";
}

}  // namespace
}  // namespace jb::test
