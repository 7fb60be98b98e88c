#include "platform/render/PngDecoder.h"

#include <SDL.h>

#include <sstream>

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>

#include "platform/render/SurfaceImage.h"
#else
#include <spng.h>
#endif

namespace jb {

#ifdef __EMSCRIPTEN__

std::optional<PixelImage> PngDecoder::Decode(std::string_view bytes, int maxSide, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!surface) {
    why = IMG_GetError();
    return std::nullopt;
  }
  if (surface->w > maxSide || surface->h > maxSide) {
    std::ostringstream text;
    text << "is " << surface->w << " x " << surface->h << " pixels, above the " << maxSide << " on a side art may have";
    why = text.str();
    SDL_FreeSurface(surface);
    return std::nullopt;
  }
  PixelImage image = PixelImageFromSurface(surface);
  SDL_FreeSurface(surface);
  if (image.empty()) {
    why = "its pixels could not be converted";
    return std::nullopt;
  }
  return image;
}

#else

std::optional<PixelImage> PngDecoder::Decode(std::string_view bytes, int maxSide, std::string& why) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) {
    why = "no memory for the decoder";
    return std::nullopt;
  }
  struct Free {
    spng_ctx* ctx;
    ~Free() { spng_ctx_free(ctx); }
  } owner{ctx};
  // Any bad checksum stops the decode; no chunk may be larger than the file, nor all kept ones much larger.
  const auto side = static_cast<uint32_t>(maxSide);
  int ret = spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  if (!ret) ret = spng_set_image_limits(ctx, side, side);
  if (!ret) ret = spng_set_chunk_limits(ctx, bytes.size(), 64 * 1024 + 2 * bytes.size());
  if (!ret) ret = spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  spng_ihdr header{};
  if (!ret) ret = spng_get_ihdr(ctx, &header);
  size_t size = 0;
  if (!ret) ret = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  if (ret) {
    why = ret == SPNG_EWIDTH || ret == SPNG_EHEIGHT || ret == SPNG_EUSER_WIDTH || ret == SPNG_EUSER_HEIGHT
              ? "is wider or taller than the " + std::to_string(maxSide) + " pixels on a side art may have"
              : std::string(spng_strerror(ret));
    return std::nullopt;
  }
  std::vector<unsigned char> rgba(size);
  ret = spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (ret) {
    why = spng_strerror(ret);
    return std::nullopt;
  }
  PixelImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.pixels.resize(static_cast<size_t>(header.width) * header.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    image.pixels[i] = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                      static_cast<uint32_t>(p[2]) << 8 | p[3];
  }
  return image;
}

#endif

}  // namespace jb
