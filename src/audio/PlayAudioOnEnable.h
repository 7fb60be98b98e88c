#pragma once
// PlayAudioOnEnable: plays its sound each time its object is shown and silences its source when the object
// is hidden. The audio manager's rules hold: nothing plays while effects are off.

#include "platform/core/Component.h"

namespace jb {

struct SoundAsset;
class AudioSource;

class PlayAudioOnEnable : public ComponentOf<PlayAudioOnEnable> {
 public:
  const SoundAsset* sound = nullptr;  // may be absent: then nothing plays
  Ref<AudioSource> audioSource;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jb
