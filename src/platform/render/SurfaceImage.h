#pragma once
// For the renderer's own sources: an SDL surface's pixels as a PixelImage (RGBA, one uint32 per pixel).
// Only the name of SDL's type appears here, so this header stays free of SDL's headers.

#include "platform/render/PixelImage.h"

struct SDL_Surface;

namespace jb {

// The surface converted to RGBA; an empty image when it cannot be converted.
PixelImage PixelImageFromSurface(SDL_Surface* surface);

}  // namespace jb
