/*
 * Converts between SDL surfaces and a tightly packed pixel array, and loads and saves that array
 * as image files. Loading goes through PixelImageFromSurface, which reports failure as an empty
 * image; LoadFile turns that into no value.
 */
#include "platform/render/PixelImage.h"
#include "platform/render/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/Log.h"

namespace jb {

uint32_t PixelImage::Raw(int x, int y) const {
  // Coordinates outside the picture give 0, which GetPixel unpacks as clear black.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Color PixelImage::GetPixel(int x, int y) const {
  const uint32_t p = Raw(x, y);
  return Color::FromBytes(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                          static_cast<uint8_t>(p));
}

// The caller keeps ownership of the surface; only the converted copy is freed here.
PixelImage PixelImageFromSurface(SDL_Surface* surface) {
  PixelImage image;
  // This packed format has red in the top byte of each 32-bit value, matching 0xRRGGBBAA on either
  // byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Rows are copied singly because a surface's pitch may be wider than its pixels, while the array
  // has no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

std::optional<PixelImage> PixelImage::LoadFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  PixelImage image = PixelImageFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (image.width == 0) return std::nullopt;
  return image;
}

bool PixelImage::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("cannot write ", path, ": there is no picture to write");
    return false;
  }
  // The surface borrows the array instead of copying it, so the pixels must outlive it, and
  // freeing it leaves them alone. The const_cast is there because SDL takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA8888);
  if (!surface) {
    Log::Error("cannot write ", path, ": ", SDL_GetError());
    return false;
  }
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    Log::Error("cannot write ", path, ": ", IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace jb
