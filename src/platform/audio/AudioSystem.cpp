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
  device_.reset();
  if (output == AudioOutput::Automatic)
    output = SdlWanted() ? AudioOutput::Sdl : AudioOutput::Null;
  if (output == AudioOutput::Sdl) {
    std::string error;
    device_ = SdlAudioDevice::Open(mixer_, error);
    if (device_) return;
    if (!gWarnedNoDevice) Log::Warning("audio: ", error, "; playing silently");
    gWarnedNoDevice = true;
  }
  device_ = std::make_unique<NullAudioDevice>(mixer_);
}

void AudioSystem::EnsureDevice() {
  if (device_) return;
  // A window's sound card waits for the second frame: opening it can take a tenth of a second (a sound
  // server's handshake, or SDL waiting out its device watcher when there is no card), and the first picture
  // needs none of it. The voices are kept meanwhile; the card starts them from their beginning.
  if (SdlWanted() && framesBegun_ < 2) return;
  UseOutput(AudioOutput::Automatic);
}

bool AudioSystem::SdlWanted() { return Platform::started() && !Platform::headless(); }

void AudioSystem::BeginFrame() {
  if (framesBegun_ < 2 && ++framesBegun_ == 2 && !entries_.empty()) EnsureDevice();
}

bool AudioSystem::usingNullDevice() {
  if (!device_) UseOutput(AudioOutput::Automatic);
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
