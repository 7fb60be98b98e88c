#include "platform/device/Platform.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Input.h"

namespace jb {
namespace {
struct PlatformState {
  bool started = false;
  bool headless = false;
  bool quit = false;
  std::string error;
};
PlatformState gPlatform;

void OnKey(const SDL_KeyboardEvent& e, bool down) {
  if (e.repeat) return;
  switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: Input::SetKey(KeyCode::Escape, down); break;
    case SDLK_SPACE: Input::SetKey(KeyCode::Space, down); break;
    case SDLK_RETURN: Input::SetKey(KeyCode::Return, down); break;
    case SDLK_BACKSPACE: Input::SetKey(KeyCode::Backspace, down); break;
    default: break;
  }
}
}  // namespace

bool Platform::Start(const PlatformOptions& options) {
  gPlatform = PlatformState{};
  gPlatform.headless = options.headless;
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    gPlatform.error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  gPlatform.started = true;
  return true;
}

void Platform::Stop() {
  if (!gPlatform.started) return;
  SDL_Quit();
  gPlatform.started = false;
}

bool Platform::started() { return gPlatform.started; }
const std::string& Platform::error() { return gPlatform.error; }
bool Platform::quitRequested() { return gPlatform.quit; }
void Platform::RequestQuit() { gPlatform.quit = true; }

void Platform::PollEvents(Scene& scene) {
  Input::BeginFrame();
  if (!gPlatform.started) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: gPlatform.quit = true; break;
      case SDL_KEYDOWN: OnKey(e.key, true); break;
      case SDL_KEYUP: OnKey(e.key, false); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scene.SendApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scene.SendApplicationFocus(false);
        break;
      case SDL_APP_WILLENTERBACKGROUND: scene.SendApplicationPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: scene.SendApplicationPause(false); break;
      default: break;
    }
  }
}

}  // namespace jb
