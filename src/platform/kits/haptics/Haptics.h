#pragma once
// Haptics: short transient vibrations and longer patterns. On this platform they are played as rumble on
// game controllers where present; with no controller nothing happens.

#include <cstdint>
#include <string>
#include <vector>

namespace jb {

// A vibration pattern: step lengths in milliseconds with their amplitudes (0 to 255), and for controllers a
// second amplitude list for the high-frequency motor.
struct HapticPattern {
  std::vector<int64_t> timings;
  std::vector<int> amplitudes;
  std::vector<int> highAmplitudes;
};

class Haptics {
 public:
  // A short tap of the given intensity and sharpness (0 to 1) on controller `controller` (-1: all).
  static void PlayTransient(float intensity, float sharpness, int controller = -1);
  // A pattern; `ahap` is the pattern text for phones that take one, the rest drive the rumble.
  static void PlayPattern(const std::string& ahap, const HapticPattern* phonePattern,
                          const HapticPattern* rumblePattern, int controller = -1);
  // How many effects were asked for since the start (tests check the vibration switch with it).
  static int playedCount();
};

}  // namespace jb
