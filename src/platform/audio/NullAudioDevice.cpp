/*
 * Turns the seconds given to Advance into whole frames, carries the fraction in owedFrames_, and
 * has MixFrames run the mixer into a scratch or capture buffer.
 */
#include "platform/audio/NullAudioDevice.h"

#include <cmath>

namespace jb {

void NullAudioDevice::Advance(double seconds) {
  if (!(seconds > 0)) return;
  owedFrames_ += seconds * AudioMixer::sampleRate;
  // The small allowance keeps float frame times (1/60 s) from losing a frame to rounding.
  const double whole = std::floor(owedFrames_ + 1e-3);
  // The allowance can round up: 799.9995 owed frames mix 800, and the remainder of -0.0005 is
  // raised to 0.
  owedFrames_ = std::max(0.0, owedFrames_ - whole);
  MixFrames(static_cast<int64_t>(whole));
}

void NullAudioDevice::MixFrames(int64_t frames) {
  if (frames <= 0) return;
  const size_t values = static_cast<size_t>(frames) * AudioMixer::channels;
  float* out;
  if (capturing_) {
    capture_.resize(capture_.size() + values);
    // Taken after the resize, which may move the buffer.
    out = capture_.data() + capture_.size() - values;
  } else {
    if (scratch_.size() < values) scratch_.resize(values);
    out = scratch_.data();
  }
  mixer_.Mix(out, frames);
  framesMixed_ += frames;
}

void NullAudioDevice::SetCapture(bool on) { capturing_ = on; }

}  // namespace jb
