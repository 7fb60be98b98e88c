#include "platform/device/Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Input.h"
#include "platform/render/Display.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"

namespace jb {
namespace {
struct PlatformState {
  bool started = false;
  bool headless = false;
  bool quit = false;
  bool imageReady = false;
  std::string error;
  std::vector<int64_t> fingers;  // down now, in the order they touched; the first one is the pointer
  // Kept apart because each is undone by its own event: a window that lost focus and was then
  // minimised stays in the background until both are reversed.
  bool focusLost = false, minimised = false, systemBackground = false;
  double framePeriod = 1.0 / 60.0;
  std::chrono::steady_clock::time_point lastFrame{};
};
PlatformState gPlatform;

void OnKey(const SDL_KeyboardEvent& e, bool down) {
  // SDL repeats the key-down event while a key is held; the state has not changed.
  if (e.repeat) return;
  switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    // The back button of an Android device acts as Escape.
    case SDLK_AC_BACK: Input::SetKey(KeyCode::Escape, down); break;
    case SDLK_SPACE: Input::SetKey(KeyCode::Space, down); break;
    case SDLK_RETURN: Input::SetKey(KeyCode::Return, down); break;
    case SDLK_BACKSPACE: Input::SetKey(KeyCode::Backspace, down); break;
    default: break;
  }
}

// SDL counts left, middle, right, while Input's order here is left, right, middle, so the numbers
// cannot simply be shifted. Other buttons give -1, which Input ignores.
int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

bool Platform::Start(const PlatformOptions& options) {
  gPlatform = PlatformState{};
  gPlatform.headless = options.headless;
  AudioClip::SetKeepEveryStreamedBlock(options.headless);
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  } else if (!SDL_getenv("XCOMPOSEFILE")) {
    // The game reads no typed text, so the X input method SDL opens needs no compose table; reading the
    // locale's (thousands of lines) was the larger part of connecting to the X display. A table the player
    // named is left alone.
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    gPlatform.error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  gPlatform.started = true;
  // With DISPLAY naming a server that does not answer, SDL falls back to its offscreen driver and a window run
  // would go on unseen; only a driver asked for by name may be one without a screen.
  if (!options.headless) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool screenless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (screenless && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
      gPlatform.error = "no display found (no display server answered); run with --headless to play without a window";
      Stop();
      return false;
    }
  }
  // Touches are read as fingers; the mouse must not pretend to be one.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  gPlatform.imageReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!gPlatform.imageReady) Log::Warning("PNG support did not start: ", IMG_GetError());
  std::string error;
  const bool opened = options.headless
                          ? Display::OpenOffscreen(options.width, options.height, error)
                          : Display::OpenWindow({.width = options.width,
                                                 .height = options.height,
                                                 .fullscreen = options.fullscreen},
                                                error);
  if (!opened) {
    gPlatform.error = error;
    Stop();
    return false;
  }
  if (const int hz = Display::refreshRate(); hz > 0) gPlatform.framePeriod = 1.0 / hz;
  return true;
}

double Platform::framePeriod() { return gPlatform.framePeriod; }

void Platform::PaceFrame() {
  using Wall = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(gPlatform.framePeriod));
  const Wall::time_point now = Wall::now();
  // At 60 Hz the period is about 16.7 ms. A call 10 ms after the last frame sleeps for about 6.7
  // ms; one after 16 ms is within the 0.8 ms margin and does not sleep.
  const Wall::time_point due = gPlatform.lastFrame + period;
  // A frame within a twentieth of the period counts as on time: presenting waited for the screen.
  if (now < due - period / 20) std::this_thread::sleep_until(due);
  // Read again after the sleep, so the next period starts from the real end of this one and a late
  // frame is not made up by shorter ones.
  gPlatform.lastFrame = Wall::now();
}

void Platform::Stop() {
  if (!gPlatform.started) return;
  // The caches are emptied while the display is still open, and SDL goes last because the others
  // are built on it.
  Texture::ClearCache();
  TextRenderer::ReleaseFonts();
  Display::Close();
  if (gPlatform.imageReady) IMG_Quit();
  SDL_Quit();
  gPlatform.started = false;
}

bool Platform::started() { return gPlatform.started; }
bool Platform::headless() { return gPlatform.headless; }
const std::string& Platform::error() { return gPlatform.error; }
bool Platform::quitRequested() { return gPlatform.quit; }
void Platform::RequestQuit() { gPlatform.quit = true; }

void Platform::FeedMouse(PointerEventKind kind, int button, Vector2 window, bool fromTouch) {
  if (fromTouch) return;  // SDL's copy of a finger: the finger itself drives the pointer
  Input::SetPointerPosition(Display::WindowToLogical(window));
  // A move carries no button, so it changes the position alone.
  if (kind != PointerEventKind::Move) Input::SetPointerButton(button, kind == PointerEventKind::Down);
}

// The first finger down is the pointer (button 0) until it lifts; later fingers only count as touches.
void Platform::FeedFinger(PointerEventKind kind, int64_t fingerId, Vector2 normalised) {
  auto& fingers = gPlatform.fingers;
  const auto it = std::find(fingers.begin(), fingers.end(), fingerId);
  // Worked out before the list changes, so the first finger still counts as primary in the event
  // that lifts it. With 7 and then 9 down, 7 is primary and the touch count is 2; when 7 lifts,
  // button 0 is released and the count falls to 1.
  const bool primary = !fingers.empty() && fingers.front() == fingerId;
  const Vector2 at = Display::NormalisedToLogical(normalised);
  switch (kind) {
    case PointerEventKind::Down:
      // A second Down for a listed finger must not add it twice, since Up erases a single entry.
      if (it == fingers.end()) fingers.push_back(fingerId);
      if (fingers.front() == fingerId) {
        Input::SetPointerPosition(at);
        Input::SetPointerButton(0, true);
      }
      break;
    case PointerEventKind::Move:
      if (primary) Input::SetPointerPosition(at);
      break;
    case PointerEventKind::Up:
      if (primary) {
        Input::SetPointerPosition(at);
        Input::SetPointerButton(0, false);
      }
      // The iterator is still valid, as only the Down case grows the vector. A finger that is not
      // listed, such as one held during ResetPointer, changes nothing here.
      if (it != fingers.end()) fingers.erase(it);
      break;
  }
  // Counted after the switch, so this event's own finger is included or gone.
  Input::SetTouchCount(static_cast<int>(fingers.size()));
}

void Platform::FeedWindowEvent(WindowEventKind kind) {
  switch (kind) {
    case WindowEventKind::FocusLost: gPlatform.focusLost = true; break;
    case WindowEventKind::FocusGained: gPlatform.focusLost = false; break;
    case WindowEventKind::Minimised: gPlatform.minimised = true; break;
    case WindowEventKind::Restored: gPlatform.minimised = false; break;
    case WindowEventKind::EnteredBackground: gPlatform.systemBackground = true; break;
    case WindowEventKind::EnteredForeground: gPlatform.systemBackground = false; break;
  }
}

bool Platform::inBackground() { return gPlatform.focusLost || gPlatform.minimised || gPlatform.systemBackground; }

void Platform::WaitForEvents(int timeoutMs) {
  // The null pointer tells SDL to leave the event in the queue.
  if (gPlatform.started) SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Platform::ResetPointer() {
  // Button 0 and the pointer position keep their state in Input; Input::Reset clears those.
  gPlatform.fingers.clear();
  Input::SetTouchCount(0);
}

void Platform::PollEvents(Scene& scene) {
  // Last frame's presses are cleared before new events add theirs. This comes ahead of the started
  // check, so input fed by hand also lasts one frame.
  Input::BeginFrame();
  if (!gPlatform.started) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: gPlatform.quit = true; break;
      case SDL_KEYDOWN: OnKey(e.key, true); break;
      case SDL_KEYUP: OnKey(e.key, false); break;
      case SDL_MOUSEMOTION:
        FeedMouse(PointerEventKind::Move, -1, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                  e.motion.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        FeedMouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
                  MouseButtonIndex(e.button.button), {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                  e.button.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        FeedFinger(e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                                            : (e.type == SDL_FINGERUP ? PointerEventKind::Up : PointerEventKind::Move),
                   static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y});
        break;
      case SDL_WINDOWEVENT:
        // A resize by the user can bring both events, so OnResized may run twice for one change.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          Display::OnResized();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) Display::Damage();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // The flag changes before the scene is told, so a component that asks inBackground()
          // gets the new state. The focus-lost and pause cases keep the same order.
          FeedWindowEvent(WindowEventKind::FocusGained);
          scene.SendApplicationFocus(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          FeedWindowEvent(WindowEventKind::FocusLost);
          scene.SendApplicationFocus(false);
        }
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) FeedWindowEvent(WindowEventKind::Minimised);
        // A minimised window can come back as maximised, so either event ends the minimised state.
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          FeedWindowEvent(WindowEventKind::Restored);
        break;
      // SDL sends this pair on mobile systems, where the application as a whole is hidden, not one
      // window.
      case SDL_APP_WILLENTERBACKGROUND:
        FeedWindowEvent(WindowEventKind::EnteredBackground);
        scene.SendApplicationPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        FeedWindowEvent(WindowEventKind::EnteredForeground);
        scene.SendApplicationPause(false);
        break;
      default: break;
    }
  }
}

}  // namespace jb
