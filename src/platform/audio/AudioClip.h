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
  // The most a sound file may hold, and the longest a decoded clip may last: the game's sounds last seconds.
  static constexpr unsigned long kMaxFileBytes = 8 * 1024 * 1024;
  static constexpr double kMaxSeconds = 120;

  // Null when the file is missing, not a WAV we can read, larger than kMaxFileBytes or longer than
  // kMaxSeconds: with a warning naming the file and the reason, or, given `why`, no warning and the reason
  // there (for a caller whose one warning also names what it uses instead).
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* why = nullptr);
  // Ogg Vorbis (libvorbisfile; stb_vorbis in the browser), refused like LoadWav, and so is a damaged stream
  // or one of more than two channels.
  static std::shared_ptr<AudioClip> LoadOgg(const std::string& path, std::string* why = nullptr);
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
