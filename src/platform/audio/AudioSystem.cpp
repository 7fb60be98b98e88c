/*
 * Owns the mixer and the device that draws from it, and keeps voices in step with their sources.
 * Sync gives a source a voice on first use and records the pair in entries_; EndFrame syncs the
 * recorded sources again and then advances the device. Release removes both voice and entry.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Platform.h"

namespace jb {
namespace {
bool gWarnedNoDevice = false;  // once per process, not per scene
}  // namespace

AudioSystem::AudioSystem(Scene&) {}

AudioSystem::~AudioSystem() {
  device_.reset();  // the SDL callback must stop before the mixer goes
}

void AudioSystem::UseOutput(AudioOutput output) {
  // The old device goes before a new one opens, since two devices drawing from one mixer would
  // each advance the voices.
  device_.reset();
  if (output == AudioOutput::Automatic)
    output = Platform::started() && !Platform::headless() ? AudioOutput::Sdl : AudioOutput::Null;
  if (output == AudioOutput::Sdl) {
    std::string error;
    device_ = SdlAudioDevice::Open(mixer_, error);
    if (device_) return;
    if (!gWarnedNoDevice) Log::Warning("audio: ", error, "; playing silently");
    gWarnedNoDevice = true;
  }
  // Reached for the null output and also when SDL failed to open, so device_ is set whichever way
  // this method ends.
  device_ = std::make_unique<NullAudioDevice>(mixer_);
}

void AudioSystem::EnsureDevice() {
  if (!device_) UseOutput(AudioOutput::Automatic);
}

bool AudioSystem::usingNullDevice() {
  EnsureDevice();
  return device_->isNull();
}

NullAudioDevice* AudioSystem::nullDevice() {
  // isNull stands in for a type check and is what makes the static_cast valid.
  return device_ && device_->isNull() ? static_cast<NullAudioDevice*>(device_.get()) : nullptr;
}

void AudioSystem::SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }

void AudioSystem::Sync(AudioSource& source) {
  EnsureDevice();
  if (source.handle_.voice == 0) {
    source.handle_.voice = mixer_.AddVoice();
    entries_.push_back({Ref<AudioSource>(source), source.handle_.voice});
  }
  // Runs every frame for a recorded source; an unchanged clip is left alone by the mixer, so
  // playback is not interrupted.
  mixer_.SetClip(source.handle_.voice, source.clip);
  mixer_.SetSettings(source.handle_.voice,
                     {.volume = source.volume, .pitch = source.pitch, .loop = source.loop, .mute = source.mute});
}

void AudioSystem::Release(AudioSource& source) {
  const VoiceId voice = source.handle_.voice;
  if (voice == 0) return;
  mixer_.RemoveVoice(voice);
  std::erase_if(entries_, [voice](const Entry& e) { return e.voice == voice; });
  // With the handle back at 0 a second Release does nothing, and a later Sync would add a fresh
  // voice.
  source.handle_.voice = 0;
}

void AudioSystem::EndFrame() {
  // Sync appends to entries_ only for a source without a voice. Recorded sources have one, so the
  // vector does not grow while it is being filtered.
  std::erase_if(entries_, [this](Entry& e) {
    AudioSource* source = e.source.get();
    if (!source) {
      mixer_.RemoveVoice(e.voice);  // destroyed without OnDestroy reaching us
      return true;
    }
    Sync(*source);
    return false;
  });
  if (device_) device_->Advance(Time::unscaledDeltaTime());
}

}  // namespace jb
