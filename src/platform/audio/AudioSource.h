#pragma once
// AudioSource: plays a clip through the scene's AudioSystem.
//
// The fields are read by the audio system at the end of every frame and on Play, so a change to volume or
// pitch is heard from the next mix on. Play state and `time` are asked of the mixer, never kept here.
// A source stops when disabled, deactivated or destroyed; a disabled one does not start.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace jb {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // within [0, 1]
  float pitch = 1;   // playback speed: 2 is an octave up and half as long
  bool loop = false;
  bool mute = false;  // silent but still running
  bool playOnAwake = false;  // plays each time the source is enabled

  // Starts the clip from the start (or from SetTime's position when stopped). Nothing on a disabled source.
  void Play();
  void Stop();  // and rewinds
  void Pause();
  void UnPause();
  bool isPlaying() const;  // false while paused and once a non-looping clip has run out
  bool isPaused() const;
  float time() const;            // seconds into the clip
  void SetTime(float seconds);   // taken within the clip

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  // A copy (Instantiate) gets a voice of its own when it first plays.
  struct Handle {
    Handle() = default;
    Handle(const Handle&) {}
    Handle& operator=(const Handle&) { return *this; }
    uint32_t voice = 0;
  };
  AudioSystem* FindSystem() const;

  Handle handle_;
};

}  // namespace jb
