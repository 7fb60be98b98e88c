#pragma once
// AudioDevice: where the mixer's output goes. The SDL device pulls from the mixer on its own thread;
// the null device is pushed by the game thread, a frame's worth of time at a time.

namespace jb {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool isNull() const = 0;
  // Once a frame on the game thread, with the frame's unscaled seconds.
  virtual void Advance(double seconds) = 0;
};

}  // namespace jb
