#pragma once
// NullAudioDevice: mixes in step with the clock into nothing, or into a capture buffer tests read.
// Headless runs and tests use it, so what is heard (and when a clip ends) depends only on the frames run.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace jb {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  bool isNull() const override { return true; }
  // Mixes seconds × 48000 frames; the fraction of a frame left over is carried to the next call.
  void Advance(double seconds) override;
  // Mixes exactly this many frames now.
  void MixFrames(int64_t frames);

  // While capturing, every mixed frame is appended (interleaved stereo).
  void SetCapture(bool on);
  const std::vector<float>& capture() const { return capture_; }
  void ClearCapture() { capture_.clear(); }
  int64_t framesMixed() const { return framesMixed_; }

 private:
  AudioMixer& mixer_;
  std::vector<float> scratch_;
  std::vector<float> capture_;
  double owedFrames_ = 0;
  int64_t framesMixed_ = 0;
  bool capturing_ = false;
};

}  // namespace jb
