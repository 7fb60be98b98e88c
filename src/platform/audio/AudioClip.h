#pragma once
// AudioClip: decoded sound, float samples in [-1, 1], mono or interleaved stereo, at the rate it was made.
// Immutable once made, so the mixer can read it from the audio thread while the game holds it too.
// A streamed clip holds no samples: its frames are made a block at a time as the mixer reaches them, so a long
// piece of music costs neither start-up time nor the memory of the whole piece.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jb {

// What a streamed clip plays. The same range must give the same frames every time: a block may be made again
// once it has left the clip's few kept blocks.
class ClipStream {
 public:
  virtual ~ClipStream() = default;
  // Writes frames [first, first + count) (within the clip) of interleaved values to `out`. Called one call at a
  // time per clip, from the audio thread or the caller of AudioClip::Read.
  virtual void Render(int64_t first, int64_t count, float* out) = 0;
};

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

  // A clip of `frames` frames made by `stream` as it is played; null with a warning if the shape is wrong.
  static std::shared_ptr<AudioClip> Streamed(std::string name, int64_t frames, int channels, int sampleRate,
                                             std::unique_ptr<ClipStream> stream);

  const std::string& name() const { return name_; }
  float length() const;  // seconds
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const;
  // Every sample of a clip made whole; empty for a streamed clip (see Read and Block).
  const std::vector<float>& samples() const { return samples_; }
  bool streamed() const { return stream_ != nullptr; }

  // Copies frames [first, first + count), clipped to the clip, into `out` (interleaved); either kind of clip.
  void Read(int64_t first, int64_t count, float* out) const;

  // A streamed clip's frames in blocks of blockFrames (the last one shorter), for the mixer: the values of
  // block `index`, made now unless kept. The pointer stays good until the next Block call on this clip, so
  // only one thread (the mixer, under its lock) may call it.
  static constexpr int64_t blockFrames = 8192;
  const float* Block(int64_t index) const;
  // Whether streamed clips keep every block they have made instead of a few (off by default). A headless run
  // mixes far faster than it plays, so making a long piece again on every pass would slow it; a window plays
  // in real time, where a block costs little and the memory counts.
  static void SetKeepEveryStreamedBlock(bool keep);

 private:
  struct Stream;
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
  std::shared_ptr<Stream> stream_;  // none for a clip made whole
};

}  // namespace jb
