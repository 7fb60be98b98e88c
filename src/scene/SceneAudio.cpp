// The sound: the audio manager with its music and interface sources.

#include "scene/SceneParts.h"

#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "session/GameManager.h"

namespace jb::parts {

void BuildAudio(Scene& s, const GameAssets& assets, GameManager& gm, GameObject& cameraObj) {
  const Tuning& tuning = assets.content->tuning;
  GameObject& holder = s.Create({.name = "AudioManager"});
  // The manager sits on the parent object and each of its two sources on a child of its own, so
  // music and interface sounds keep separate settings.
  AudioManager& audio = holder.AddComponent<AudioManager>();
  audio.music = assets.sounds.Get(tuning.audioManager.music);
  audio.clickNextSound = assets.sounds.Get(tuning.audioManager.clickNextSound);
  audio.clickPrevSound = assets.sounds.Get(tuning.audioManager.clickPrevSound);
  audio.checkSound = assets.sounds.Get(tuning.audioManager.checkSound);
  audio.toggleSound = assets.sounds.Get(tuning.audioManager.toggleSound);
  audio.startSounds = assets.sounds.GetAll(tuning.audioManager.startSounds);
  // The start sounds use the camera's object, which the caller passes in; no source is added to it
  // here.
  audio.startSoundsSource = cameraObj;
  GameObject& musicObj = s.Create({.name = "Music", .parent = &holder});
  AudioSource& music = musicObj.AddComponent<AudioSource>();
  // Only the music is given a volume here; the interface source keeps its default.
  music.volume = 0.6f;
  audio.musicAudioSource = music;
  GameObject& ui = s.Create({.name = "InterfaceSound", .parent = &holder});
  audio.uiAudioSource = ui.AddComponent<AudioSource>();
  // The session and the manager refer to the same source, so a change made through one is seen by
  // the other.
  gm.musicAudioSource = music;
}

}  // namespace jb::parts
