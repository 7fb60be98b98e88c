#pragma once
// SoundAsset: the game's definition of one sound, a few alternative clips and how to play them.
//
// A read-only data asset shared by every component that plays it: nothing plays a clip directly, every
// player hands an asset and a source to the AudioManager, which configures the source from the asset and
// starts it. Assets are referred to by pointer and must outlive the scenes that use them (the SoundLibrary
// holds them for the program's life).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundLoop.h"
#include "platform/audio/AudioClip.h"

namespace jb {

class AudioSource;

struct SoundAsset {
  std::string name{};                              // a label; nothing plays differently by it
  // Alternatives, one drawn at random each time. Read them through Clips(): a library's asset makes them only
  // when first needed.
  mutable std::vector<std::shared_ptr<AudioClip>> clips{};
  float volume = 0;
  float pitch = 1.0f;
  bool randomizePitch = false;  // draw each play's pitch within pitch ± pitchRange
  float pitchRange = 0.2f;
  SoundLoop loop = SoundLoop::NoLoop;
  float waitBeforeNextRandom = 1.0f;  // seconds of silence before a Random sound plays again
  bool interruptible = true;          // whether a new sound on the same source may cut this one off
  bool stopOnPause = true;            // paused by AudioManager::MutePause
  // How to make the clips, until they are made: synthesising every sound before the first frame would hold up
  // the start of the game.
  mutable std::function<std::vector<std::shared_ptr<AudioClip>>()> makeClips{};

  // The clips, made now if they were still to be made.
  const std::vector<std::shared_ptr<AudioClip>>& Clips() const;
  bool clipsMade() const { return !makeClips; }

  // Sets the source's clip (drawn at random), volume, pitch (drawn when randomised) and loop flag, nothing
  // else; never starts or stops it. An asset without a usable clip warns, leaves the source alone and
  // returns false.
  bool ConfigureAudioSource(AudioSource& audioSource) const;
};

}  // namespace jb
