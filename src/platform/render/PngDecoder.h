#pragma once
// PngDecoder: a PNG file's bytes to RGBA pixels, stopping at the first damaged chunk (a bad checksum in any
// chunk, ancillary ones included, refuses the file) rather than warning and reading on. Natively through
// libspng, made for untrusted files; the browser build, whose assets hold no PNG, keeps SDL_image's decoder.

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/PixelImage.h"

namespace jb {

class PngDecoder {
 public:
  // The pixels, or none with `why` saying what was wrong ("bad checksum in a chunk", "wider than 4096 ...").
  // Texture::Load's first use of a PNG calls this on the file's bytes.
  static std::optional<PixelImage> Decode(std::string_view bytes, int maxSide, std::string& why);
};

}  // namespace jb
