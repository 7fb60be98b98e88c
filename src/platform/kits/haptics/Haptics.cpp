#include "platform/kits/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace jb {
namespace {
int gPlayed = 0;

// Rumbles every open controller (or one) for a duration; a platform without controllers does nothing.
void Rumble(uint16_t low, uint16_t high, uint32_t milliseconds, int controller) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (controller >= 0 && i != controller) continue;
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      SDL_GameControllerRumble(pad, low, high, milliseconds);
      SDL_GameControllerClose(pad);
    }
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
