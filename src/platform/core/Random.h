#pragma once
// One seedable generator for every random draw of the game, so --seed makes a run repeatable.
// The draws are computed here rather than by the standard distributions, whose results differ by library.

#include <cstdint>

namespace jb {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);      // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);  // closed at both ends
  static float value();                                        // 0 to 1, both included
  static uint32_t NextBits();
};

}  // namespace jb
