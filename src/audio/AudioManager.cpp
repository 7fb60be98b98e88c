#include "audio/AudioManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {

void AudioManager::Awake() {
  nowPlaying.clear();
  // The switches are read before the start sounds are played, since PlaySound tests effectsOn.
  // Both count as on until a value has been stored.
  effectsOn = Prefs::GetInt(kEffectsOnKey, 1) == 1;
  musicOn = Prefs::GetInt(kMusicOnKey, 1) == 1;

  Camera* camera = Camera::main();
  startSoundsSource = camera ? &camera->gameObject() : nullptr;
  if (startSoundsSource) {
    for (const SoundAsset* sound : startSounds) {
      AudioSource& source = startSoundsSource->AddComponent<AudioSource>();
      PlaySound(sound, source);
    }
  } else if (!startSounds.empty()) {
    Log::Warning("audio: no main camera to hold the start sounds; they are not played");
  }
  PlayMusic(music, musicAudioSource);
}

const AudioManager::Entry* AudioManager::Find(const SoundAsset* sound) const {
  for (const Entry& entry : nowPlaying)
    if (entry.first == sound) return &entry;
  return nullptr;
}

void AudioManager::PlaySound(const SoundAsset* sound, Ref<AudioSource> source) {
  if (!effectsOn) return;
  if (!sound || !source) {
    Log::Warning("audio: PlaySound without ", sound ? "a source" : "a sound", " for '",
                 sound ? sound->name : std::string(source ? source->gameObject().name : "?"), "'");
    return;
  }
  // Tested before the source is stopped, so an asset without clips does not cut off what is
  // playing there.
  if (sound->Clips().empty()) {
    Log::Warning("audio: sound '", sound->name, "' has no clips; nothing is played");
    return;
  }
  if (source->isPlaying()) {
    // A playing source with no entry in the table has no owner, and its sound is cut off like an
    // interruptible one.
    const Entry* owner = nullptr;
    for (const Entry& entry : nowPlaying)
      if (entry.second == source) {
        owner = &entry;
        break;
      }
    if (owner && !owner->first->interruptible) return;
    source->Stop();
  }
  if (!sound->ConfigureAudioSource(*source)) return;
  source->SetEnabled(true);
  source->Play();
  if (!Find(sound)) nowPlaying.emplace_back(sound, source);
}

void AudioManager::PlayMusic(const SoundAsset* sound, Ref<AudioSource> source) {
  if (!sound || !source) {
    Log::Warning("audio: no ", sound ? "music source" : "music", " configured; no music is played");
    return;
  }
  if (sound->ConfigureAudioSource(*source)) source->Play();
  musicAudioSource = source;
}

void AudioManager::Click(bool prev) { PlaySound(prev ? clickPrevSound : clickNextSound, uiAudioSource); }

void AudioManager::Toggle() { PlaySound(toggleSound, uiAudioSource); }

void AudioManager::Check() { PlaySound(checkSound, uiAudioSource); }

void AudioManager::ToggleEffects(bool enabled) {
  effectsOn = enabled;
  Prefs::SetInt(kEffectsOnKey, enabled ? 1 : 0);
}

void AudioManager::ToggleMusic(bool enabled) {
  musicOn = enabled;
  Prefs::SetInt(kMusicOnKey, enabled ? 1 : 0);
}

void AudioManager::Clean() { nowPlaying.clear(); }

void AudioManager::Update() {
  // In the background every source stays muted, however the music switch is set.
  if (musicAudioSource) musicAudioSource->mute = !musicOn || inBackground;

  // Indices stay valid while walking: a replay never adds an entry, its sound is already in the table.
  std::vector<bool> finished(nowPlaying.size(), false);
  for (size_t i = 0; i < finished.size(); ++i) {
    const SoundAsset* sound = nowPlaying[i].first;
    const Ref<AudioSource> source = nowPlaying[i].second;
    if (!source) {
      finished[i] = true;
    } else if (source->isPlaying()) {
      continue;
    } else if (paused && sound->stopOnPause) {
      continue;
    } else if (sound->loop == SoundLoop::Random) {
      waitBeforeNextRandomCurrent += Time::deltaTime();
      if (waitBeforeNextRandomCurrent >= sound->waitBeforeNextRandom) {
        PlaySound(sound, source);
        waitBeforeNextRandomCurrent = 0;
      } else {
        // The pause between plays ends on time in a window that sleeps while nothing moves.
        scene().WakeWithinGameSeconds(sound->waitBeforeNextRandom - waitBeforeNextRandomCurrent);
      }
    } else if (!source->loop) {
      finished[i] = true;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < nowPlaying.size(); ++i)
    if (i >= finished.size() || !finished[i]) nowPlaying[kept++] = nowPlaying[i];
  nowPlaying.resize(kept);

  // While paused the music is held where it is, not restarted.
  if (musicAudioSource && musicAudioSource->clip && !musicAudioSource->isPlaying() && !paused)
    musicAudioSource->Play();
}

void AudioManager::MutePause() {
  paused = true;
  for (const auto& [sound, source] : nowPlaying)
    if (source && sound->stopOnPause && source->isPlaying()) {
      // Only sources playing at this moment are listed, so ResumePause does not wake one that was
      // already silent.
      source->Pause();
      pausedSources.push_back(source);
    }
  if (musicAudioSource) musicAudioSource->Pause();
}

void AudioManager::ResumePause() {
  paused = false;
  for (const Ref<AudioSource>& source : pausedSources)
    if (source) source->UnPause();
  pausedSources.clear();
  if (musicAudioSource) musicAudioSource->UnPause();
}

void AudioManager::OnApplicationFocus(bool hasFocus) { MuteEverySource(!hasFocus); }

void AudioManager::OnApplicationPause(bool isPaused) { MuteEverySource(isPaused); }

void AudioManager::MuteEverySource(bool mute) {
  // Kept as a flag because Update rewrites the music's mute every frame and would otherwise undo
  // this.
  inBackground = mute;
  for (AudioSource* source : scene().FindObjectsOfType<AudioSource>(true)) source->mute = mute;
}

}  // namespace jb
