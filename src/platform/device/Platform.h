#pragma once
// Start-up and shut-down of SDL, the window's events, and the frame-loop services that need SDL.
// The only way the program reaches SDL; nothing here exposes an SDL type.

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace jb {

class Scene;

enum class PointerEventKind { Down, Up, Move };

// What the window and the system say about the game being seen: a window without focus, a minimised window
// and an application the system sent to the background each put the game in the background.
enum class WindowEventKind { FocusLost, FocusGained, Minimised, Restored, EnteredBackground, EnteredForeground };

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

  // True from a lost focus, a minimised window or the system's background until all of them are undone.
  // The frame loop stops the clock and runs no frames meanwhile; a headless run never gets there.
  static bool inBackground();
  // Sleeps until an event arrives or `timeoutMs` pass, leaving the event for PollEvents.
  static void WaitForEvents(int timeoutMs);
  // Called once a frame: when the frame came sooner than the display shows frames (presenting did not wait for
  // the screen: the software renderer, a virtual display, a driver without vsync, or a frame with nothing new to
  // draw), sleeps out the rest of the display's frame time. A frame that took its time already passes.
  static void PaceFrame();
  // The seconds between the display's frames (1/60 when it does not say).
  static double framePeriod();

  // The pointer side of the event pump, public so tests can feed it. Mouse positions are window pixels;
  // SDL's mouse copies of touches (fromTouch) are ignored, since the fingers themselves drive the pointer.
  static void FeedMouse(PointerEventKind kind, int button, Vector2 window, bool fromTouch = false);
  // Touch positions are normalised to the window (0..1, y down); the first finger down is button 0.
  static void FeedFinger(PointerEventKind kind, int64_t fingerId, Vector2 normalised);
  // Forgets the fingers down (between tests).
  static void ResetPointer();
  // The window-state side of the event pump, public so tests can feed it; the scene's components hear of focus
  // and pause through PollEvents, not through this.
  static void FeedWindowEvent(WindowEventKind kind);
  static void RequestQuit();
};

}  // namespace jb
