#include "audio/AudioTrigger.h"

#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace jb {

void AudioTrigger::OnTriggerEnter2D(Collider2D&) {
  if (playedNumber >= playNumber) return;
  AudioManager::Instance().PlaySound(sound, audioSource);
  ++playedNumber;
}

void AudioTrigger::Update() {
  if (playedNumber < playNumber) return;
  soundDisabledTime += Time::deltaTime();
  if (soundDisabledTime >= recoverSoundAfter)
    playedNumber = 0;
  else
    scene().WakeWithinGameSeconds(recoverSoundAfter - soundDisabledTime);
}

}  // namespace jb
