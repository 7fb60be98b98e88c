#include "platform/render/RasterCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace jb {
namespace {

constexpr char kMagic[8] = {'J', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
// Bump when the header, the pixel layout or the rasteriser's output for the same text and size changes.
constexpr uint32_t kVersion = 1;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t format;
  uint32_t width;
  uint32_t height;
  uint64_t contentHash;
  uint64_t contentLength;
  uint64_t checksum;
};
static_assert(sizeof(Header) == 48, "the header is written as it lies in memory");

struct CacheState {
  std::string folder;
  uintmax_t maxBytes = RasterCache::kMaxFolderBytes;
  RasterCache::Counts counts;
  bool warned = false;
  bool swept = false;  // the folder's size checked, once a process, at its first write
};

// At the first write of a process: the temporary files a start that ended mid-write left, and every file when
// the folder has grown past its bound.
void Sweep(CacheState& state) {
  namespace fs = std::filesystem;
  state.swept = true;
  std::error_code ec;
  std::vector<fs::path> rasters;
  uintmax_t bytes = 0;
  for (fs::directory_iterator it(state.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    std::error_code fileEc;
    if (name.find(".raster.tmp") != std::string::npos) {
      fs::remove(path, fileEc);
    } else if (path.extension() == ".raster" && it->is_regular_file(fileEc)) {
      rasters.push_back(path);
      const uintmax_t size = it->file_size(fileEc);
      if (!fileEc) bytes += size;
    }
  }
  if (bytes <= state.maxBytes) return;
  for (const fs::path& path : rasters) fs::remove(path, ec);
}
CacheState& State() {
  static CacheState state;
  return state;
}

uint64_t HashBytes(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// Eight bytes a step: a checksum of a full-screen raster costs a fraction of a millisecond, where a byte a
// step would cost several.
uint64_t Checksum(const uint8_t* bytes, size_t n) {
  uint64_t h = 14695981039346656037ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= Texture::kMaxArtSide && height <= Texture::kMaxArtSide;
}

size_t PixelBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

}  // namespace

void RasterCache::SetFolder(std::string folder, uintmax_t maxBytes) {
  CacheState& state = State();
  state.folder = std::move(folder);
  state.maxBytes = maxBytes;
  state.counts = {};
  state.warned = false;
  state.swept = false;
}

const std::string& RasterCache::folder() { return State().folder; }
const RasterCache::Counts& RasterCache::counts() { return State().counts; }

RasterKey RasterCache::KeyOf(std::string_view content, int width, int height) {
  return {.contentHash = HashBytes(content), .contentLength = content.size(), .width = width, .height = height};
}

std::string RasterCache::FileFor(std::string_view art, int width, int height) {
  const std::string name = std::string(art) + "@" + std::to_string(width) + "x" + std::to_string(height);
  char file[32];
  std::snprintf(file, sizeof file, "%016llx.raster", static_cast<unsigned long long>(HashBytes(name)));
  return (std::filesystem::path(folder()) / file).string();
}

std::optional<CachedRaster> RasterCache::Read(std::string_view art, const RasterKey& key) {
  CacheState& state = State();
  if (state.folder.empty() || !SizeAllowed(key.width, key.height)) return std::nullopt;
  std::ifstream in(FileFor(art, key.width, key.height), std::ios::binary);
  if (!in) {
    ++state.counts.absent;
    return std::nullopt;
  }
  const auto refuse = [&state, art](const char* why) -> std::optional<CachedRaster> {
    Log::Debug("raster cache: ", art, ": ", why, "; rasterising it again");
    ++state.counts.refused;
    return std::nullopt;
  };
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return refuse("the file is shorter than a header");
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return refuse("not a raster file");
  if (header.version != kVersion) return refuse("written by another version");
  if (header.contentHash != key.contentHash || header.contentLength != key.contentLength ||
      header.width != static_cast<uint32_t>(key.width) || header.height != static_cast<uint32_t>(key.height))
    return refuse("made from other art or at another size");
  CachedRaster raster;
  raster.format = header.format;
  raster.width = key.width;
  raster.height = key.height;
  raster.pixels.resize(PixelBytes(key.width, key.height));
  if (!in.read(reinterpret_cast<char*>(raster.pixels.data()), static_cast<std::streamsize>(raster.pixels.size())))
    return refuse("the file is cut short");
  if (in.peek() != std::char_traits<char>::eof()) return refuse("the file runs on past its pixels");
  if (Checksum(raster.pixels.data(), raster.pixels.size()) != header.checksum)
    return refuse("the pixels do not match their checksum");
  ++state.counts.hits;
  return raster;
}

bool RasterCache::Write(std::string_view art, const RasterKey& key, uint32_t format, const void* pixels, int pitch) {
  namespace fs = std::filesystem;
  CacheState& state = State();
  if (state.folder.empty() || !SizeAllowed(key.width, key.height) || pitch < key.width * 4) return false;
  const size_t row = static_cast<size_t>(key.width) * 4;
  std::vector<uint8_t> packed(PixelBytes(key.width, key.height));
  for (int y = 0; y < key.height; ++y)
    std::memcpy(packed.data() + static_cast<size_t>(y) * row,
                static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch, row);
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.format = format;
  header.width = static_cast<uint32_t>(key.width);
  header.height = static_cast<uint32_t>(key.height);
  header.contentHash = key.contentHash;
  header.contentLength = key.contentLength;
  header.checksum = Checksum(packed.data(), packed.size());

  const std::string file = FileFor(art, key.width, key.height);
  // The process's own temporary name: a second process writing the same picture renames a whole file too.
  const std::string temporary = file + ".tmp" + std::to_string(static_cast<long>(getpid()));
  std::error_code ec;
  fs::create_directories(state.folder, ec);
  if (!state.swept) Sweep(state);
  // Whatever lies under the temporary name (a link included) is removed, not written through.
  fs::remove(temporary, ec);
  bool ok = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    ok = out && out.write(reinterpret_cast<const char*>(&header), sizeof header) &&
         out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    out.close();
    ok = ok && !out.fail();
  }
  if (ok) {
    fs::rename(temporary, file, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temporary, ec);
    if (!state.warned)
      Log::Warning("raster cache: could not write into ", state.folder, "; art is rasterised again at each start");
    state.warned = true;
    return false;
  }
  ++state.counts.written;
  return true;
}

}  // namespace jb
