#pragma once
// AudioMixer: our own float mixer. Sums the playing voices, each resampled by its pitch (linear interpolation),
// scaled by its volume, into interleaved stereo float at 48000 Hz, clamped to [-1, 1].
//
// Thread safety: every voice's state (clip, parameters, position, play state) lives here behind one mutex.
// The device's audio thread holds it for the whole of Mix; every call from the game thread takes it too, so
// the two never see each other half-done. Nothing outside the mixer is read while mixing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace jb {

using VoiceId = uint32_t;  // 0 is no voice

// What a source asks of its voice; copied into the mixer whole.
struct VoiceSettings {
  float volume = 1;  // taken within [0, 1]
  float pitch = 1;   // playback speed; values below 0 hold the voice where it is
  bool loop = false;
  bool mute = false;  // silent, but the position keeps moving
};

class AudioMixer {
 public:
  static constexpr int sampleRate = 48000;
  static constexpr int channels = 2;

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  VoiceId AddVoice();
  void RemoveVoice(VoiceId id);
  // A different clip stops the voice and rewinds it; the same clip changes nothing.
  void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
  void SetSettings(VoiceId id, const VoiceSettings& settings);

  // Plays from the held position when stopped, from the start when already playing or paused.
  void Play(VoiceId id);
  void Stop(VoiceId id);  // and rewinds
  void Pause(VoiceId id);
  void UnPause(VoiceId id);
  bool IsPlaying(VoiceId id) const;  // false while paused
  bool IsPaused(VoiceId id) const;
  double Position(VoiceId id) const;             // seconds into the clip
  void SetPosition(VoiceId id, double seconds);  // taken within the clip
  size_t voiceCount() const;

  // Listener volume applied to the whole mix, within [0, 1].
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Writes `frames` interleaved stereo frames to `out` (2 floats per frame), advancing every playing voice.
  void Mix(float* out, int64_t frames);

 private:
  enum class State { Stopped, Playing, Paused };
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    State state = State::Stopped;
    double position = 0;  // in frames of the clip
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  static void MixVoice(Voice& voice, float gain, float* out, int64_t frames);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float masterVolume_ = 1;
};

}  // namespace jb
