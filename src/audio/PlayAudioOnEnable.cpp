#include "audio/PlayAudioOnEnable.h"

#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"

namespace jb {

void PlayAudioOnEnable::OnEnable() {
  if (audioSource && sound) AudioManager::Instance().PlaySound(sound, audioSource);
}

void PlayAudioOnEnable::OnDisable() {
  // Taking the clip away stops what is still playing on the source.
  if (audioSource) audioSource->clip = nullptr;
}

}  // namespace jb
