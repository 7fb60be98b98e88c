#pragma once
// Start-up and shut-down of SDL, the window's events, and the frame-loop services that need SDL.
// The only way the program reaches SDL; nothing here exposes an SDL type.

#include <string>

namespace jb {

class Scene;

struct PlatformOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 540, height = 960;
};

class Platform {
 public:
  // Starts SDL and opens the display: a resizable, high-DPI window with vsync (accelerated renderer, else the
  // software one), or headless, SDL's dummy drivers and a software renderer into an offscreen surface of the
  // given size. False, with the reason in error(), when it cannot.
  static bool Start(const PlatformOptions& options);
  static void Stop();
  static bool started();
  static bool headless();  // dummy video and audio drivers; audio mixes into a null device
  static const std::string& error();

  // Reads pending events: keys and pointer into Input, focus and pause to the scene's components,
  // closing the window into a quit request.
  static void PollEvents(Scene& scene);
  static bool quitRequested();
  static void RequestQuit();
};

}  // namespace jb
