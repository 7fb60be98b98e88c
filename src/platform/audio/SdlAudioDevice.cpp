/*
 * Opens the default output and lets SDL's audio thread pull sound from the mixer through Callback.
 * Open starts the subsystem, opens the device and then unpauses it; the destructor closes the
 * device before it gives the subsystem back. A device_ of 0 means there is nothing to undo.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace jb {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio could not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
  SDL_AudioSpec want{};
  want.freq = AudioMixer::sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::channels;
  want.samples = 512;  // about 10 ms
  want.callback = &SdlAudioDevice::Callback;
  // SDL keeps this raw pointer. It stays valid when the unique_ptr is returned, because the object
  // itself does not move.
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants, so the callback always sees our format.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    // Balances the start above. The destructor returns early while device_ is 0, so the subsystem
    // is not given back twice.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused; the callback starts running only from here.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t SdlAudioDevice::framesMixed() const {
  // SDL holds this lock around the callback, so the count cannot change during the read.
  SDL_LockAudioDevice(device_);
  const int64_t frames = framesMixed_;
  SDL_UnlockAudioDevice(device_);
  return frames;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // A frame is two 4-byte floats, so a buffer of 4096 bytes asks for 512 frames.
  const int64_t frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::channels);
  device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  device->framesMixed_ += frames;
}

}  // namespace jb
