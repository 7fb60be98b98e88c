#pragma once
// SdlAudioDevice: the sound card through SDL. SDL's audio thread calls back into the mixer, which guards
// itself with its own lock (see AudioMixer); nothing else is shared with that thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace jb {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Starts SDL's audio subsystem if needed and opens the default output at 48000 Hz stereo float.
  // Null, with the reason in `error`, when there is no device.
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& error);
  ~SdlAudioDevice() override;  // stops the callback before the mixer can go away
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool isNull() const override { return false; }
  void Advance(double) override {}  // the device pulls at its own pace
  int64_t framesMixed() const;      // frames the callback has asked for so far

 private:
  SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  uint32_t device_ = 0;
  int64_t framesMixed_ = 0;  // written on the audio thread under the device lock
};

}  // namespace jb
