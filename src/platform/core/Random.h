#pragma once
// One seedable generator for every random draw of the game, so --seed makes a run repeatable.
// The draws are computed here rather than by the standard distributions, whose results differ by library.

#include <array>
#include <cstdint>

namespace jb {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);      // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);  // closed at both ends
  static float value();                                        // 0 to 1, both included
  static uint32_t NextBits();

  // Where the generator stands, so a recording begun mid-sitting (at a return to the menu) can give its replay
  // the same draws from there on.
  using State = std::array<uint32_t, 4>;
  static State GetState();
  static void SetState(const State& state);  // an all-zero state (which would draw only zeros) is refused
};

// A generator of its own (splitmix64), for draws that must not depend on how many numbers the shared one gave
// to others: the customers of a day, the autoplayer's mistakes. A value: copying it copies where it stands.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0) : state_(seed) {}
  uint64_t Next64();
  uint32_t NextBits() { return static_cast<uint32_t>(Next64() >> 32); }
  int Range(int minInclusive, int maxExclusive);  // as Random::Range
  float value();                                  // as Random::value: 0 to 1, both included
  double Uniform();                               // 0 to 1, 1 excluded, from 53 bits

 private:
  uint64_t state_;
};

}  // namespace jb
