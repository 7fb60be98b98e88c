#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

// libstb.so carries the decoder when the build found it; otherwise this file compiles it.
#ifdef JUICEBAR_STB_LIBRARY
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb_vorbis.h>

namespace jb {
namespace {

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// SDL's converter to 32-bit float at the file's own rate; more than two channels are mixed down to stereo.
std::shared_ptr<AudioClip> ConvertWav(const std::string& path, const SDL_AudioSpec& wavFormat, const Uint8* data,
                                      Uint32 bytes) {
  const int outChannels = wavFormat.channels >= 2 ? 2 : 1;
  SDL_AudioStream* stream = SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                                               static_cast<Uint8>(outChannels), wavFormat.freq);
  if (!stream) {
    Log::Warning("audio: cannot convert ", path, ": ", SDL_GetError());
    return nullptr;
  }
  std::vector<float> samples;
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int available = SDL_AudioStreamAvailable(stream);
    samples.resize(static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, samples.data(), available);
    ok = got >= 0;
    if (ok) samples.resize(static_cast<size_t>(got) / sizeof(float));
  }
  if (!ok) Log::Warning("audio: cannot convert ", path, ": ", SDL_GetError());
  SDL_FreeAudioStream(stream);
  if (!ok) return nullptr;
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(outChannels));
  return AudioClip::FromSamples(StemOf(path), std::move(samples), outChannels, wavFormat.freq);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

// frames(), Read, Block and Streamed are in AudioClipStream.cpp.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
  if (channels != 1 && channels != 2) {
    Log::Warning("audio: clip '", name, "' has ", channels, " channels; only 1 or 2 are played");
    return nullptr;
  }
  if (sampleRate <= 0) {
    Log::Warning("audio: clip '", name, "' has sample rate ", sampleRate);
    return nullptr;
  }
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Warning("audio: clip '", name, "' has ", samples.size(), " samples, not whole frames of ", channels);
    return nullptr;
  }
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0;  // a NaN would poison the whole mix
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &wavFormat, &data, &bytes)) {
    Log::Warning("audio: cannot load WAV ", path, ": ", SDL_GetError());
    return nullptr;
  }
  auto clip = ConvertWav(path, wavFormat, data, bytes);
  SDL_FreeWAV(data);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (!vorbis) {
    Log::Warning("audio: cannot load OGG ", path, ": ",
                 error == VORBIS_file_open_failure ? "the file cannot be opened" : "not an Ogg Vorbis stream",
                 " (stb_vorbis error ", error, ")");
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
    Log::Warning("audio: cannot load OGG ", path, ": ", info.channels, " channels at ", info.sample_rate,
                 " Hz; only mono or stereo is played");
    stb_vorbis_close(vorbis);
    return nullptr;
  }
  std::vector<float> samples;
  std::vector<float> chunk(static_cast<size_t>(4096 * info.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  stb_vorbis_close(vorbis);
  if (samples.empty()) {
    Log::Warning("audio: cannot load OGG ", path, ": no audio in it");
    return nullptr;
  }
  return FromSamples(StemOf(path), std::move(samples), info.channels, static_cast<int>(info.sample_rate));
}

}  // namespace jb
