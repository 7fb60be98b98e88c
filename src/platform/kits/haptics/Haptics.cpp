#include "platform/kits/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace jb {
namespace {
int gPlayed = 0;
bool gTriedControllers = false;
// Controllers stay open once used: closing one stops its rumble at once.
std::vector<SDL_GameController*> gPads;

// The controller subsystem is started with the first effect, and only in a run that has SDL up (the game,
// headless or not); tests without SDL never start it.
bool ControllersReady() {
  if (!gTriedControllers && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    gTriedControllers = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Warning("haptics: no game controller support (", SDL_GetError(), "); vibrations are not played");
  }
  return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

SDL_GameController* PadAt(int index) {
  if (SDL_GameController* open = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)))
    return open;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (pad) gPads.push_back(pad);
  return pad;
}

// Rumbles every connected controller (or one) for a duration; with no controller nothing happens.
void Rumble(uint16_t low, uint16_t high, uint32_t milliseconds, int controller) {
  if (!ControllersReady()) return;
  std::erase_if(gPads, [](SDL_GameController* pad) {
    if (SDL_GameControllerGetAttached(pad)) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (controller >= 0 && i != controller) continue;
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = PadAt(i)) SDL_GameControllerRumble(pad, low, high, milliseconds);
  }
}

uint16_t Level(float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); }
}  // namespace

void Haptics::PlayTransient(float intensity, float sharpness, int controller) {
  ++gPlayed;
  Rumble(Level(intensity), Level(sharpness), 60, controller);
}

void Haptics::PlayPattern(const std::string&, const HapticPattern*, const HapticPattern* rumblePattern,
                          int controller) {
  ++gPlayed;
  if (!rumblePattern || rumblePattern->timings.empty()) return;
  // The rumble takes the pattern's strongest step for its whole length: controllers play one level at a time.
  int64_t total = 0;
  int low = 0, high = 0;
  for (size_t i = 0; i < rumblePattern->timings.size(); ++i) {
    total += rumblePattern->timings[i];
    if (i < rumblePattern->amplitudes.size()) low = std::max(low, rumblePattern->amplitudes[i]);
    if (i < rumblePattern->highAmplitudes.size()) high = std::max(high, rumblePattern->highAmplitudes[i]);
  }
  Rumble(static_cast<uint16_t>(std::clamp(low, 0, 255) * 257), static_cast<uint16_t>(std::clamp(high, 0, 255) * 257),
         static_cast<uint32_t>(std::clamp<int64_t>(total, 0, 5000)), controller);
}

int Haptics::playedCount() { return gPlayed; }

}  // namespace jb
