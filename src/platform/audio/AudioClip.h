#pragma once
// AudioClip: decoded sound, float samples in [-1, 1], mono or interleaved stereo, at the rate it was made.
// Immutable once made, so the mixer can read it from the audio thread while the game holds it too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jb {

class AudioClip {
 public:
  // Null, with a warning naming the file and the reason, when the file is missing or not a WAV we can read.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  // Ogg Vorbis through stb_vorbis; null with a warning like LoadWav. More than two channels are refused.
  static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
  // `samples` holds frames of `channels` (1 or 2) interleaved values; null with a warning if the shape is wrong.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);

  const std::string& name() const { return name_; }
  float length() const;  // seconds
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  const std::vector<float>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace jb
