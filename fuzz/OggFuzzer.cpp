// Fuzzes an Ogg Vorbis sound as the game loads one (the size cap, then libvorbisfile with the length cap): it
// must not crash or hang, a refusal says why, and a clip it makes is mono or stereo, within the length cap and
// made of finite samples.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jb::fuzz::Expect;
  std::string why;
  const auto clip = jb::AudioClip::LoadOgg(jb::fuzz::AsFile(data, size, ".ogg"), &why);
  if (!clip) {
    Expect(!why.empty(), "a refused sound says why");
    return 0;
  }
  Expect(clip->channels() == 1 || clip->channels() == 2, "a clip is mono or stereo");
  Expect(clip->sampleRate() > 0, "a clip has a sample rate");
  Expect(clip->length() <= jb::AudioClip::kMaxSeconds + 0.1, "a clip is within the length cap");
  for (float s : clip->samples()) Expect(std::isfinite(s), "a clip's samples are finite");
  return 0;
}
