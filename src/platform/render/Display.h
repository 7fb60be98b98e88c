#pragma once
// Display: the process-wide output the renderer draws into — a window, an offscreen surface, or nothing.
// Platform opens it at start-up; tests and benchmarks open an offscreen one. With no display, every draw is a
// no-op and screenshots fail with a message.

#include <cstdint>
#include <string>

#include "platform/render/Letterbox.h"

namespace jb {

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  std::string title = "juicebar";
};

class Display {
 public:
  // A window with an accelerated renderer, falling back to the software renderer. Needs SDL video started.
  static bool OpenWindow(const WindowOptions& options, std::string& error);
  // A software renderer drawing into a surface of this size; needs no video driver.
  static bool OpenOffscreen(int width, int height, std::string& error);
  // Destroys the renderer and window (and every texture made for them).
  static void Close();
  static bool isOpen();
  static bool isOffscreen();
  static bool isSoftware();  // the software renderer draws (offscreen, or the fallback in a window)

  // Renderer output pixels (the window's drawable size, larger than its size on high-DPI screens).
  static int outputWidth();
  static int outputHeight();
  static Letterbox letterbox();
  // Window coordinates (as SDL reports mouse positions) to logical pixels, through the DPI scale and letterbox.
  static Vector2 WindowToLogical(Vector2 window);
  // Touch positions come normalised to the window (0..1); to logical pixels likewise.
  static Vector2 NormalisedToLogical(Vector2 normalised);
  // The window changed size; refreshes the output size (and counts as damage).
  static void OnResized();
  // What is shown may be gone (the window was uncovered, resized or opened again): a frame drawn only when
  // something changed draws again whenever this count moved.
  static void Damage();
  static uint64_t damage();
  // Whether SDL may back a window's surface with an accelerated renderer (its framebuffer-acceleration hint);
  // off whenever the software renderer draws into a window.
  static bool framebufferAcceleration();
  // The window's display's refresh rate in Hz; 0 when unknown or offscreen.
  static int refreshRate();
};

}  // namespace jb
