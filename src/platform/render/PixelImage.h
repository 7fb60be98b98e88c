#pragma once
// PixelImage: RGBA pixels in memory, top row first. Reads PNGs back (screenshots) and holds rasterised art.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace jb {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row-major from the top row

  bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; outside gives clear.
  Color GetPixel(int x, int y) const;
  uint32_t Raw(int x, int y) const;

  // Any image file SDL_image reads (PNG, SVG at its natural size); none when unreadable.
  static std::optional<PixelImage> LoadFile(const std::string& path);
  // Writes a PNG; false (with the reason logged) when it cannot.
  bool SavePng(const std::string& path) const;
};

}  // namespace jb
