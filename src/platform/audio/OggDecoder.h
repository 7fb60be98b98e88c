#pragma once
// OggDecoder: an Ogg Vorbis file's bytes to float samples, refusing a damaged stream or one that decodes to
// more than a length cap. Natively through Xiph's libvorbisfile, made for untrusted files; the browser build,
// whose assets hold no OGG, keeps stb_vorbis.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jb {

struct DecodedSound {
  std::vector<float> samples;  // interleaved frames of `channels`
  int channels = 0;
  int sampleRate = 0;
};

class OggDecoder {
 public:
  // The sound, or none with `why` saying what was wrong. AudioClip::LoadOgg calls this on the file's bytes.
  static std::optional<DecodedSound> Decode(std::string_view bytes, double maxSeconds, std::string& why);
};

}  // namespace jb
