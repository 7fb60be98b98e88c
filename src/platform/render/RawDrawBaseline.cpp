#include "platform/render/RawDrawBaseline.h"

#include <SDL.h>

#include "platform/render/DisplayDevice.h"
#include "platform/render/TextureDevice.h"

namespace jb {

bool RawDrawBaseline::DrawFrame(const Texture& texture, std::span<const Rect> outputRects,
                                std::span<const float> rotations) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r || outputRects.empty()) return false;
  int rw = 0, rh = 0;
  SDL_Texture* t = detail::AcquireTexture(texture, outputRects[0].width, outputRects[0].height, rw, rh);
  if (!t) return false;
  SDL_SetRenderDrawColor(r, 237, 227, 204, 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < outputRects.size(); ++i) {
    const Rect& d = outputRects[i];
    const SDL_FRect dest{d.x, d.y, d.width, d.height};
    const double angle = i < rotations.size() ? static_cast<double>(rotations[i]) : 0.0;
    SDL_RenderCopyExF(r, t, nullptr, &dest, angle, nullptr, SDL_FLIP_NONE);
  }
  return true;
}

}  // namespace jb
