#pragma once
// AudioTrigger: sounds its asset when a body enters the trigger area on its object, at most playNumber
// entries at a time, then rests. The rest is counted in game time over the component's whole life and never
// set back: the first rest lasts recoverSoundAfter seconds, and once that much rest has been spent the count
// is renewed at the next frame update every time it runs out.

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

struct SoundAsset;
class AudioSource;

class AudioTrigger : public ComponentOf<AudioTrigger> {
 public:
  const SoundAsset* sound = nullptr;
  Ref<AudioSource> audioSource;
  int32_t playNumber = 1;          // entries sounded before the trigger rests
  float recoverSoundAfter = 40;    // seconds of game time of rest before the count is renewed
  int32_t playedNumber = 0;        // entries sounded since the count was last renewed
  float soundDisabledTime = 0;     // game time spent with the count used up, over the whole life

  // Any body entering sounds, whatever it is.
  void OnTriggerEnter2D(Collider2D& other) override;
  void Update() override;
};

}  // namespace jb
