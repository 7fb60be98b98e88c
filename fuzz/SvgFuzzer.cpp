// Fuzzes an SVG picture as the game loads one: the bounds pre-pass, then the image library's rasteriser on what
// passes it. The first byte picks the size drawn at (1 to 256 pixels a side; the game draws up to 4096, which
// only scales the same work); the rest is the file. It must not crash or hang, and a picture drawn fits the
// size asked for (the image library keeps the picture's own aspect within it).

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
  if (size < 1) return 0;
  const int side = 1 + data[0];
  const jb::Texture art = jb::Texture::Load(jb::fuzz::AsFile(data + 1, size - 1, ".svg"));
  if (art.loaded()) {
    const jb::PixelImage pixels = art.ReadPixels(side, side);
    Expect(pixels.empty() || (pixels.width <= side + 1 && pixels.height <= side + 1),
           "an SVG is drawn within the size asked");
  } else {
    Expect(art.ReadPixels(side, side).width == 64, "a refused SVG draws as the checker");
  }
  jb::Texture::ClearCache();
  return 0;
}
