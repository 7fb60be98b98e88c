#pragma once
// AudioManager: the one component through which the game makes sound, reached as AudioManager::Instance().
//
// It plays sound assets on sources chosen by the caller under one interruption rule (a playing sound that
// is not interruptible keeps its source), keeps the now-playing table of which source each asset was
// started on, plays Random sounds again after their pause, restarts the music whenever it stops, applies
// and stores the music and effects switches ("MusicOn", "EffectsOn"), and mutes every source while the
// application is in the background (the music included: the frame update does not unmute it there).
//
// The table holds one entry per asset, in insertion order; the first entry naming a source is that
// source's owner. Assets are held by pointer and must outlive the scene.

#include <utility>
#include <vector>

#include "audio/SoundAsset.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

namespace jb {

class AudioManager : public Singleton<AudioManager> {
 public:
  using Entry = std::pair<const SoundAsset*, Ref<AudioSource>>;

  // ---- switches, replaced at creation by the stored values
  bool musicOn = true;
  bool effectsOn = true;

  // ---- configured in the scene
  std::vector<const SoundAsset*> startSounds;  // each started once at creation on a source of its own
  Ref<AudioSource> musicAudioSource;           // replaced by PlayMusic
  Ref<AudioSource> uiAudioSource;              // shared by the interface sounds and the one-shot effects
  const SoundAsset* music = nullptr;
  const SoundAsset* clickNextSound = nullptr;
  const SoundAsset* clickPrevSound = nullptr;
  const SoundAsset* checkSound = nullptr;
  const SoundAsset* toggleSound = nullptr;

  // ---- run-time state
  Ref<GameObject> startSoundsSource;  // the main camera's object, which receives the start sounds' sources
  std::vector<Entry> nowPlaying;      // the now-playing table
  float waitBeforeNextRandomCurrent = 0;  // one pause accumulator shared by every Random sound
  bool paused = false;                    // set by MutePause
  std::vector<Ref<AudioSource>> pausedSources;

  // Plays the sound on the source, unless effects are off or a non-interruptible sound owns the playing
  // source; records the sound in the table if it has no entry yet. A missing sound or source only warns.
  void PlaySound(const SoundAsset* sound, Ref<AudioSource> source);
  // Configures and starts the source with the music and makes it the music source; ignores the effects
  // switch and the table.
  void PlayMusic(const SoundAsset* sound, Ref<AudioSource> source);
  // The click of a button on the interface source: the back click when `prev`.
  void Click(bool prev);
  void Toggle();  // the toggle sound on the interface source
  void Check();   // the check sound on the interface source
  // Sets the switch and stores it; sounds already playing go on, new ones are refused while off.
  void ToggleEffects(bool enabled);
  // Sets the switch and stores it; the music source is muted or unmuted in the next frame.
  void ToggleMusic(bool enabled);
  // Empties the now-playing table.
  virtual void Clean();
  // Pauses the table's playing sounds marked stopOnPause and the music; nothing in the game calls it.
  void MutePause();
  // Starts again what MutePause paused, and the music.
  void ResumePause();

  // The entry of a sound in the table, or none.
  const Entry* Find(const SoundAsset* sound) const;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool isPaused) override;

  static constexpr const char* kMusicOnKey = "MusicOn";
  static constexpr const char* kEffectsOnKey = "EffectsOn";

 private:
  void MuteEverySource(bool mute);

  bool inBackground = false;  // focus lost or paused: the frame update keeps the music muted too
};

}  // namespace jb
