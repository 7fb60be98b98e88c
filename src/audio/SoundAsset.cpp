/*
 * Makes an asset's clips on first use and copies its settings, with a randomly drawn clip, onto a
 * source.
 */
#include "audio/SoundAsset.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace jb {

const std::vector<std::shared_ptr<AudioClip>>& SoundAsset::Clips() const {
  if (makeClips) {
    auto make = std::move(makeClips);
    // Emptied before the call, so the maker runs once even if it yields no clips; a moved-from
    // std::function is not guaranteed to be empty.
    makeClips = nullptr;
    clips = make();
  }
  return clips;
}

bool SoundAsset::ConfigureAudioSource(AudioSource& audioSource) const {
  if (Clips().empty()) {
    Log::Warning("audio: sound '", name, "' has no clips; nothing is played");
    return false;
  }
  const int index = Random::Range(0, static_cast<int>(clips.size()));
  const std::shared_ptr<AudioClip>& chosen = clips[static_cast<size_t>(index)];
  if (!chosen) {
    Log::Warning("audio: sound '", name, "' has no clip at index ", index, "; nothing is played");
    return false;
  }
  audioSource.clip = chosen;
  audioSource.volume = volume;
  audioSource.pitch = randomizePitch ? Random::Range(pitch - pitchRange, pitch + pitchRange) : pitch;
  audioSource.loop = loop == SoundLoop::LoopSelected;
  return true;
}

}  // namespace jb
