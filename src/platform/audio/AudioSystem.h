#pragma once
// AudioSystem: the scene's mixer and output device (`scene.System<AudioSystem>()`).
//
// At EndFrame it copies every source's fields into its voice, then, on the null device, mixes the frame's
// unscaled time (time scale 0 does not pause sound). The device opens on the first Play: the SDL device in a
// windowed run (not before the second frame begins, so the first picture never waits for a sound card), the
// null device in headless runs, tests and whenever SDL has no device (one warning).

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace jb {

class AudioSource;
class NullAudioDevice;

enum class AudioOutput { Automatic, Sdl, Null };

class AudioSystem final : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene);
  ~AudioSystem() override;

  // Chooses the output now; Automatic picks SDL when the platform runs with a window, else the null device.
  void UseOutput(AudioOutput output);
  bool usingNullDevice();  // opens the automatic device if none is open yet
  // The null device when it is the output (tests read its capture), else null.
  NullAudioDevice* nullDevice();

  void SetMasterVolume(float volume);  // the listener's volume, within [0, 1]
  float masterVolume() const { return mixer_.masterVolume(); }

  AudioMixer& mixer() { return mixer_; }
  void BeginFrame() override;
  void EndFrame() override;

 private:
  friend class AudioSource;
  struct Entry {
    Ref<AudioSource> source;
    VoiceId voice;
  };
  void Sync(AudioSource& source);  // gives the source a voice if it has none, and copies its fields over
  void Release(AudioSource& source);
  void EnsureDevice();
  static bool SdlWanted();  // a window's run: the output would be SDL's device

  AudioMixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Entry> entries_;
  int framesBegun_ = 0;  // counted up to 2, when a window's device may open
};

}  // namespace jb
