#include "platform/core/Random.h"

#include <cstddef>

namespace jb {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every machine.
uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

template <class Bits> int RangeOf(Bits&& next, int minInclusive, int maxExclusive) {
  // An empty or reversed range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The difference can exceed an int, so it is taken in 64 bits: -2000000000 to 2000000000 spans
  // 4000000000, which fits uint32_t.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  uint32_t bits;
  // With span 6, limit is 4294967292, a multiple of 6, and the four draws from there up are
  // repeated. One call may thus use several draws.
  do bits = next(); while (bits >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + bits % span);
}

// 24 bits divided by 2^24 - 1, so both 0 and 1 can come out.
float ValueOf(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t s = seed;
  const uint64_t a = SplitMix(s), b = SplitMix(s);
  gState[0] = static_cast<uint32_t>(a);
  gState[1] = static_cast<uint32_t>(a >> 32);
  gState[2] = static_cast<uint32_t>(b);
  // An all-zero state would yield zeros forever, so one bit is forced on.
  gState[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

Random::State Random::GetState() { return {gState[0], gState[1], gState[2], gState[3]}; }

void Random::SetState(const State& state) {
  if ((state[0] | state[1] | state[2] | state[3]) == 0) return;
  for (int i = 0; i < 4; ++i) gState[i] = state[static_cast<std::size_t>(i)];
}

uint32_t Random::NextBits() {
  const uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  const uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) { return RangeOf(NextBits, minInclusive, maxExclusive); }

float Random::value() {
  return ValueOf(NextBits());
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

uint64_t RandomStream::Next64() { return SplitMix(state_); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
  return RangeOf([this] { return NextBits(); }, minInclusive, maxExclusive);
}

float RandomStream::value() { return ValueOf(NextBits()); }

// The top 53 bits, as many as a double holds exactly, give 0 up to but not including 1, unlike
// value(), which can return 1.
double RandomStream::Uniform() { return static_cast<double>(Next64() >> 11) * 0x1.0p-53; }

}  // namespace jb
