#pragma once
// Shared by the audio tests: clips with known content and measurements of mixed output.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace jb::test {

inline std::shared_ptr<AudioClip> SineClip(double hz, double seconds, int rate = 48000, float amplitude = 1) {
  std::vector<float> s(static_cast<size_t>(std::llround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

inline std::shared_ptr<AudioClip> ConstantClip(float value, int64_t frames, int rate = 48000) {
  return AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}

// Rising zero crossings per second of one channel of interleaved stereo (or of mono, with stride 1).
inline double Frequency(const std::vector<float>& samples, int stride = 2, int rate = AudioMixer::sampleRate) {
  int crossings = 0;
  size_t frames = samples.size() / static_cast<size_t>(stride);
  for (size_t i = 1; i < frames; ++i)
    if (samples[(i - 1) * static_cast<size_t>(stride)] < 0 && samples[i * static_cast<size_t>(stride)] >= 0)
      ++crossings;
  return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

inline float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

}  // namespace jb::test
