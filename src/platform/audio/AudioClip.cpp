#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <algorithm>

#include "platform/core/Log.h"

#include "platform/audio/OggDecoder.h"
#include "platform/device/Resources.h"

namespace jb {
namespace {

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// One reason a file is refused: into `why` when the caller asked for it, else the warning.
std::shared_ptr<AudioClip> Refuse(const char* kind, const std::string& path, const std::string& reason,
                                  std::string* why) {
  if (why) *why = reason;
  else Log::Warning("audio: cannot load ", kind, " ", path, ": ", reason);
  return nullptr;
}

// The file's bytes within the cap, or none with the reason.
std::optional<std::string> ReadSoundFile(const std::string& path, std::string& reason) {
  bool tooLarge = false;
  std::optional<std::string> bytes = Resources::ReadCapped(path, AudioClip::kMaxFileBytes, tooLarge);
  if (!bytes)
    reason = tooLarge ? "it holds more than the " + std::to_string(AudioClip::kMaxFileBytes) + " bytes a sound file may"
                      : std::string("the file cannot be opened");
  return bytes;
}

std::string TooLong() {
  std::ostringstream text;
  text << "it lasts longer than the " << AudioClip::kMaxSeconds << " s a sound may";
  return text.str();
}

// SDL's converter to 32-bit float at the file's own rate; more than two channels are mixed down to stereo.
std::shared_ptr<AudioClip> ConvertWav(const std::string& path, const SDL_AudioSpec& wavFormat, const Uint8* data,
                                      Uint32 bytes, std::string* why) {
  const int outChannels = wavFormat.channels >= 2 ? 2 : 1;
  SDL_AudioStream* stream = SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                                               static_cast<Uint8>(outChannels), wavFormat.freq);
  if (!stream) return Refuse("WAV", path, std::string("cannot convert it: ") + SDL_GetError(), why);
  std::vector<float> samples;
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int available = SDL_AudioStreamAvailable(stream);
    samples.resize(static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, samples.data(), available);
    ok = got >= 0;
    if (ok) samples.resize(static_cast<size_t>(got) / sizeof(float));
  }
  const std::string error = ok ? std::string() : SDL_GetError();
  SDL_FreeAudioStream(stream);
  if (!ok) return Refuse("WAV", path, "cannot convert it: " + error, why);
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
  // This check must come before the remainder below, which would divide by zero for 0 channels.
  // The rate check likewise protects the division in length().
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
  // The constructor is private, so std::make_shared can't reach it; hence the plain new.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* why) {
  std::string reason;
  const std::optional<std::string> file = ReadSoundFile(path, reason);
  if (!file) return Refuse("WAV", path, reason, why);
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &bytes)) return Refuse("WAV", path, SDL_GetError(), why);
  // Checked on the file's own format, before converting: the converted clip is at most twice its size again.
  const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * std::max<int>(1, wavFormat.channels);
  if (wavFormat.freq <= 0 || static_cast<double>(bytes) / frameBytes / wavFormat.freq > kMaxSeconds) {
    SDL_FreeWAV(data);
    return Refuse("WAV", path, TooLong(), why);
  }
  auto clip = ConvertWav(path, wavFormat, data, bytes, why);
  SDL_FreeWAV(data);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path, std::string* why) {
  std::string reason;
  const std::optional<std::string> file = ReadSoundFile(path, reason);
  if (!file) return Refuse("OGG", path, reason, why);
  std::optional<DecodedSound> sound = OggDecoder::Decode(*file, kMaxSeconds, reason);
  if (!sound) return Refuse("OGG", path, reason, why);
  if (sound->samples.empty()) return Refuse("OGG", path, "no audio in it", why);
  return FromSamples(StemOf(path), std::move(sound->samples), sound->channels, sound->sampleRate);
}

}  // namespace jb
