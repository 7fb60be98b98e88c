#include "platform/audio/OggDecoder.h"

#include <array>
#include <cstdint>

#include <algorithm>
#include <cstring>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <stb_vorbis.h>
#else
#include <vorbis/vorbisfile.h>
#endif

namespace jb {
namespace {

// The rates a clip may be made at: the mixer resamples any of them, and none outside takes a real file.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;

// The smallest Ogg Vorbis file: a page header and the Vorbis identification header. Anything shorter, or not
// starting as an Ogg page, is refused before the library sees it; libogg 1.3.5 does arithmetic on a null
// pointer when it is handed an empty file.
constexpr size_t kMinOggBytes = 27 + 30;

// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, unreflected, starting from 0, over the page with
// its checksum field read as zero.
uint32_t PageCrc(std::string_view page) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const auto byte = static_cast<uint8_t>(i >= 22 && i < 26 ? 0 : static_cast<uint8_t>(page[i]));
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
  }
  return crc;
}

uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The game's sounds are one Vorbis stream of whole pages. Every page is walked and its checksum checked before the
// library sees the file: a damaged page, a second stream or bytes between pages are refused here. libvorbisfile
// 1.3.7 loses memory while it searches a damaged file for the streams it chains.
std::optional<std::string> NotOgg(std::string_view bytes) {
  if (bytes.size() < kMinOggBytes || bytes.substr(0, 4) != "OggS")
    return std::string("not an Ogg Vorbis stream (too short, or not starting with an Ogg page)");
  const uint32_t serial = Le32(bytes, 14);
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 27 || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0)
      return std::string("not an Ogg Vorbis stream (bytes that are no Ogg page at byte ") + std::to_string(at) + ")";
    const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
    if (bytes.size() - at < 27 + segments) return std::string("not a whole Ogg Vorbis stream (it is cut short)");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(bytes[at + 27 + i]);
    const size_t size = 27 + segments + body;
    if (bytes.size() - at < size) return std::string("not a whole Ogg Vorbis stream (it is cut short)");
    const std::string_view page = bytes.substr(at, size);
    if (PageCrc(page) != Le32(page, 22))
      return std::string("a damaged Ogg page at byte ") + std::to_string(at) + " (its checksum is wrong)";
    if (Le32(page, 14) != serial) return std::string("more than one Ogg stream in one sound");
    at += size;
  }
  return std::nullopt;
}

std::string TooLong(double maxSeconds) {
  std::ostringstream text;
  text << "it lasts longer than the " << maxSeconds << " s a sound may";
  return text.str();
}

std::optional<std::string> BadShape(int channels, long rate) {
  if (channels >= 1 && channels <= 2 && rate >= kMinRate && rate <= kMaxRate) return std::nullopt;
  std::ostringstream text;
  text << channels << " channels at " << rate << " Hz; only mono or stereo from " << kMinRate << " to " << kMaxRate
       << " Hz is played";
  return text.str();
}

}  // namespace

#ifdef __EMSCRIPTEN__

std::optional<DecodedSound> OggDecoder::Decode(std::string_view bytes, double maxSeconds, std::string& why) {
  if (auto bad = NotOgg(bytes)) {
    why = *bad;
    return std::nullopt;
  }
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &error, nullptr);
  if (!vorbis) {
    why = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  DecodedSound sound{{}, info.channels, static_cast<int>(info.sample_rate)};
  if (auto bad = BadShape(info.channels, static_cast<long>(info.sample_rate))) {
    why = *bad;
    stb_vorbis_close(vorbis);
    return std::nullopt;
  }
  const double maxFrames = maxSeconds * sound.sampleRate;
  std::vector<float> chunk(static_cast<size_t>(4096 * sound.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, sound.channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + frames * sound.channels);
    if (static_cast<double>(sound.samples.size()) / sound.channels > maxFrames) {
      why = TooLong(maxSeconds);
      stb_vorbis_close(vorbis);
      return std::nullopt;
    }
  }
  stb_vorbis_close(vorbis);
  return sound;
}

#else

namespace {

// The file's bytes as libvorbisfile reads them: from memory, seekable, so it can check the whole stream.
struct Memory {
  std::string_view bytes;
  size_t at = 0;
};

size_t Read(void* into, size_t size, size_t count, void* source) {
  auto& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (m.bytes.size() - m.at) / size);
  std::memcpy(into, m.bytes.data() + m.at, n * size);
  m.at += n * size;
  return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m.bytes.size());
  ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at) + offset
                                                                     : size + offset;
  if (to < 0 || to > size) return -1;
  m.at = static_cast<size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

std::string VorbisError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EVERSION: return "a Vorbis version that is not played";
    case OV_HOLE: return "a damaged or missing page of audio";
    case OV_EBADLINK: return "a damaged link in the stream";
    case OV_EREAD: return "a read error";
    default: return "a damaged stream (libvorbisfile error " + std::to_string(code) + ")";
  }
}

}  // namespace

std::optional<DecodedSound> OggDecoder::Decode(std::string_view bytes, double maxSeconds, std::string& why) {
  if (auto bad = NotOgg(bytes)) {
    why = *bad;
    return std::nullopt;
  }
  Memory memory{bytes};
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  if (const int opened = ov_open_callbacks(&memory, &file, nullptr, 0, callbacks); opened != 0) {
    why = VorbisError(opened);
    return std::nullopt;
  }
  struct Clear {
    OggVorbis_File* file;
    ~Clear() { ov_clear(file); }
  } owner{&file};
  const vorbis_info* info = ov_info(&file, -1);
  if (!info) {
    why = "no Vorbis stream in it";
    return std::nullopt;
  }
  if (auto bad = BadShape(info->channels, info->rate)) {
    why = *bad;
    return std::nullopt;
  }
  DecodedSound sound{{}, info->channels, static_cast<int>(info->rate)};
  const double maxFrames = maxSeconds * sound.sampleRate;
  // The length the pages claim, checked before decoding a sample of it; the decode checks again as it goes.
  if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > 0 && static_cast<double>(total) > maxFrames) {
    why = TooLong(maxSeconds);
    return std::nullopt;
  }
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      why = VorbisError(static_cast<int>(frames));
      return std::nullopt;
    }
    // A chained stream may change its shape from one link to the next; the clip keeps the first one's.
    const vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != sound.channels || now->rate != sound.sampleRate) {
      why = "its links differ in channels or rate";
      return std::nullopt;
    }
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < sound.channels; ++c) sound.samples.push_back(pcm[c][f]);
    if (static_cast<double>(sound.samples.size()) / sound.channels > maxFrames) {
      why = TooLong(maxSeconds);
      return std::nullopt;
    }
  }
  if (sound.samples.empty()) {
    why = "no audio in it";
    return std::nullopt;
  }
  return sound;
}

#endif

}  // namespace jb
