#pragma once
// A scene for the audio manager's tests: a main camera, a music source, the interface source, a spare
// source and the manager wired to a small set of sounds, on a stepped clock with an in-memory store.

#include <optional>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "support/SteppedScene.h"

namespace jb::test {

// `seconds` of a constant level; at 60 frames a second, 0.1 s lasts six frames.
inline std::shared_ptr<AudioClip> LevelClip(float seconds, float level = 0.25f) {
  return AudioClip::FromSamples("level", std::vector<float>(static_cast<size_t>(seconds * 48000), level), 1, 48000);
}

struct RigOptions {
  bool camera = true;
  bool music = true;
  std::optional<int32_t> storedMusicOn{};
  std::optional<int32_t> storedEffectsOn{};
  std::vector<const SoundAsset*> startSounds{};
};

class AudioRig {
 public:
  // The sounds outlive the scene: they are declared before it.
  SoundAsset music{.name = "music", .clips = {LevelClip(1.0f)}, .volume = 0.5f, .loop = SoundLoop::LoopSelected,
                   .interruptible = false};
  SoundAsset clickNext{.name = "clickNext", .clips = {LevelClip(0.1f)}, .volume = 1};
  SoundAsset clickPrev{.name = "clickPrev", .clips = {LevelClip(0.1f)}, .volume = 1};
  SoundAsset check{.name = "check", .clips = {LevelClip(0.1f)}, .volume = 1};
  SoundAsset toggle{.name = "toggle", .clips = {LevelClip(0.1f)}, .volume = 1};

  explicit AudioRig(RigOptions options = {})
      : options_(std::move(options)), stepped_([this](Scene& scene) { Populate(scene); }) {
    if (options_.storedMusicOn) stepped_.store().SetInt("MusicOn", *options_.storedMusicOn);
    if (options_.storedEffectsOn) stepped_.store().SetInt("EffectsOn", *options_.storedEffectsOn);
    stepped_.scene().Build();
  }

  Scene& scene() { return stepped_.scene(); }
  KeyValueStore& store() { return stepped_.store(); }
  AudioManager& manager() { return *scene().FindObjectOfType<AudioManager>(); }
  AudioSource& Source(const char* object) { return *scene().Find(object, true)->GetComponent<AudioSource>(); }
  AudioSource& musicSource() { return Source("Music"); }
  AudioSource& ui() { return Source("UI"); }
  AudioSource& spare() { return Source("Spare"); }
  void Step(int frames = 1) { stepped_.Step(frames); }
  // Frames run until `done` holds, at most `limit`; the count, or -1 when it never held.
  template <class F> int StepUntil(F done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (done()) return i;
    }
    return -1;
  }

 private:
  void Populate(Scene& scene) {
    scene.System<AudioSystem>().UseOutput(AudioOutput::Null);
    if (options_.camera) scene.Create({.name = "Main Camera"}).AddComponent<Camera>();
    AudioSource& musicSrc = scene.Create({.name = "Music"}).AddComponent<AudioSource>();
    AudioSource& uiSrc = scene.Create({.name = "UI"}).AddComponent<AudioSource>();
    scene.Create({.name = "Spare"}).AddComponent<AudioSource>();
    AudioManager& m = scene.Create({.name = "AudioManager"}).AddComponent<AudioManager>();
    m.musicAudioSource = musicSrc;
    m.uiAudioSource = uiSrc;
    m.music = options_.music ? &music : nullptr;
    m.clickNextSound = &clickNext;
    m.clickPrevSound = &clickPrev;
    m.checkSound = &check;
    m.toggleSound = &toggle;
    m.startSounds = options_.startSounds;
  }

  RigOptions options_;
  SteppedScene stepped_;
};

}  // namespace jb::test
