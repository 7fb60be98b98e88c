// The mixer's cost: 16 voices at mixed pitches (mono and stereo clips, some looping) into one 10 ms buffer,
// which is what the audio thread asks for about a hundred times a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

std::shared_ptr<jb::AudioClip> Tone(double hz, int channels, int rate) {
  const size_t frames = static_cast<size_t>(rate) * 2;
  std::vector<float> s(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return jb::AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

void BM_Mix16SourcesOne10msBuffer(benchmark::State& state) {
  jb::AudioMixer mixer;
  const float pitches[] = {0.5f, 0.75f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 2.0f};
  for (int i = 0; i < 16; ++i) {
    const jb::VoiceId v = mixer.AddVoice();
    mixer.SetClip(v, Tone(220.0 + 40.0 * i, i % 2 ? 2 : 1, i % 3 ? 48000 : 44100));
    mixer.SetSettings(v, {.volume = 0.8f, .pitch = pitches[i % 8], .loop = true, .mute = false});
    mixer.Play(v);
  }
  constexpr int64_t kFrames = jb::AudioMixer::sampleRate / 100;
  std::vector<float> out(kFrames * jb::AudioMixer::channels);
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames * 16);
}
BENCHMARK(BM_Mix16SourcesOne10msBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
