#pragma once
// RasterCache: rasterised art kept in the data folder between starts, so that a returning player's first
// screen is read from files instead of rasterised from SVG again. Off until a folder is given (the browser
// never gives one: it keeps its rasters in memory only).
//
// One file a picture and raster size, named after the art's path and the size, holding a header and then the
// raw pixels, rows top first, four bytes a pixel, no padding. The header, 48 bytes in the machine's order:
//
//   magic "JBRASTER" (8) | version u32 | pixel format u32 | width u32 | height u32
//   | content hash u64 | content length u64 | pixel checksum u64
//
// The key is the art's text (its hash and length) and the size: a file whose magic, version, key or checksum
// does not match, or whose length is not the header's, is foreign, stale or truncated, and the art is
// rasterised again and the file written anew. A file is written under a temporary name and renamed, so a
// start that reads it while another writes (or after a crash mid-write) never takes half of one; such leftovers
// are removed at a process's first write, and the whole folder once it holds more than 64 MB (a size for every
// window size the player tried). A cache that cannot be written warns once and the game goes on rasterising.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jb {

struct RasterKey {
  uint64_t contentHash = 0;
  uint64_t contentLength = 0;
  int width = 0, height = 0;
};

struct CachedRaster {
  uint32_t format = 0;  // the renderer's pixel format of the pixels, as given to Write
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

class RasterCache {
 public:
  // What happened to the look-ups and writes so far (tests, figures).
  struct Counts {
    int hits = 0;     // read and checked
    int absent = 0;   // no file yet
    int refused = 0;  // a file there, but foreign, stale or truncated
    int written = 0;
  };

  // Files come for every size a picture is drawn at (a window resized often makes many): past this many bytes
  // the folder is emptied and fills again with what is drawn now.
  static constexpr uintmax_t kMaxFolderBytes = 64u * 1024 * 1024;

  // The folder the files go in (made when first written); empty turns the cache off. Drops the counts.
  static void SetFolder(std::string folder, uintmax_t maxBytes = kMaxFolderBytes);
  static const std::string& folder();
  static bool enabled() { return !folder().empty(); }

  static RasterKey KeyOf(std::string_view content, int width, int height);
  // The file for this art (its path as the game names it) and size.
  static std::string FileFor(std::string_view art, int width, int height);

  // The cached pixels of this art at this key, or none (absent or refused).
  static std::optional<CachedRaster> Read(std::string_view art, const RasterKey& key);
  // Keeps these pixels (rows `pitch` bytes apart) for the next start; false when the file could not be made.
  static bool Write(std::string_view art, const RasterKey& key, uint32_t format, const void* pixels, int pitch);

  static const Counts& counts();
};

}  // namespace jb
