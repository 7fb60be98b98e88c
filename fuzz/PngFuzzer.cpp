// Fuzzes a PNG picture as the game loads one (the size cap, then libspng with every checksum checked): it must
// not crash or hang, a picture it keeps is within the largest side art may have, and one it refuses draws as
// the checker.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jb::fuzz::Expect;
  const jb::Texture art = jb::Texture::Load(jb::fuzz::AsFile(data, size, ".png"));
  const jb::PixelImage pixels = art.ReadPixels();
  if (art.loaded()) {
    Expect(!pixels.empty(), "a PNG that loads has pixels");
    Expect(pixels.width <= jb::Texture::kMaxArtSide && pixels.height <= jb::Texture::kMaxArtSide,
           "a PNG kept is within the largest side art may have");
    Expect(pixels.pixels.size() == static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height),
           "a PNG's pixels fill its size");
  } else {
    Expect(pixels.width == 64 && pixels.height == 64, "a refused PNG draws as the checker");
  }
  jb::Texture::ClearCache();
  return 0;
}
