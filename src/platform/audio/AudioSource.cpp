/*
 * Passes playback requests to this source's voice in the scene's mixer. Play and SetTime sync
 * first, which creates the voice when there is none; the remaining controls and queries go through
 * FindSystem and do nothing, or report not playing at 0 seconds, until a voice exists.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace jb {

AudioSystem* AudioSource::FindSystem() const {
  return handle_.voice ? scene().FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Debug("audio: ", gameObject().name, " cannot play while disabled");
    return;
  }
  AudioSystem& system = scene().System<AudioSystem>();
  // Sync has to come first: it creates the voice and hands over the clip, and handing over a
  // different clip after Play would stop it again.
  system.Sync(*this);
  system.mixer().Play(handle_.voice);
}

void AudioSource::Stop() {
  if (AudioSystem* system = FindSystem()) system->mixer().Stop(handle_.voice);
}

void AudioSource::Pause() {
  if (AudioSystem* system = FindSystem()) system->mixer().Pause(handle_.voice);
}

void AudioSource::UnPause() {
  if (!isActiveAndEnabled()) return;
  if (AudioSystem* system = FindSystem()) system->mixer().UnPause(handle_.voice);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = FindSystem();
  return system && system->mixer().IsPlaying(handle_.voice);
}

bool AudioSource::isPaused() const {
  AudioSystem* system = FindSystem();
  return system && system->mixer().IsPaused(handle_.voice);
}

float AudioSource::time() const {
  AudioSystem* system = FindSystem();
  return system ? static_cast<float>(system->mixer().Position(handle_.voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  AudioSystem& system = scene().System<AudioSystem>();
  // The position is limited by the voice's clip, so the current clip must be in place before it is
  // set; a later clip change would rewind it.
  system.Sync(*this);
  system.mixer().SetPosition(handle_.voice, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (AudioSystem* system = FindSystem()) system->Release(*this);
}

}  // namespace jb
