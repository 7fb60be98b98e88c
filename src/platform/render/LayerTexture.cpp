#include "platform/render/LayerTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {
constexpr int kMaxSide = 8192;
}

LayerTexture::~LayerTexture() { Release(); }

bool LayerTexture::valid() const {
  return texture_ && generation_ == detail::DisplayGeneration() && detail::DisplayRenderer();
}

void LayerTexture::Release() {
  // A texture of an older display went with its renderer.
  if (valid()) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
  texture_ = nullptr;
  width_ = height_ = 0;
}

bool LayerTexture::Prepare(int width, int height) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r) {
    texture_ = nullptr;
    width_ = height_ = 0;
    return false;
  }
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  if (valid() && width == width_ && height == height_) return false;
  Release();
  // The screen's own format, so that showing the layer on the software renderer is a same-format blend.
  SDL_Texture* made = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!made) {
    Log::Warning("cannot make a layer texture of ", width, " x ", height, ": ", SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  texture_ = made;
  generation_ = detail::DisplayGeneration();
  width_ = width;
  height_ = height;
  return true;
}

void LayerTexture::Upload(std::span<const uint32_t> pixels, int pitch, int x, int y, int w, int h) {
  if (!valid() || pitch < width_) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (x1 <= x0 || y1 <= y0) return;
  const size_t last = static_cast<size_t>(y1 - 1) * static_cast<size_t>(pitch) + static_cast<size_t>(x1);
  if (last > pixels.size()) return;  // fewer pixels than the texture holds: a caller's mistake, nothing copied
  const SDL_Rect region{x0, y0, x1 - x0, y1 - y0};
  const uint32_t* first = pixels.data() + static_cast<size_t>(y0) * static_cast<size_t>(pitch) + static_cast<size_t>(x0);
  if (SDL_UpdateTexture(static_cast<SDL_Texture*>(texture_), &region, first, pitch * 4) != 0) {
    Log::Warning("cannot upload into a layer texture: ", SDL_GetError());
    return;
  }
  ++uploadCount_;
}

void LayerTexture::Draw(RenderSystem& /*renderer: the frame's drawing must be under way*/, Rect source, Rect dest) {
  if (!valid() || dest.width <= 0 || dest.height <= 0) return;
  if (source.width <= 0 || source.height <= 0) source = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  const Letterbox box = Display::letterbox();
  const Vector2 topLeft = box.LogicalToOutput({dest.x, dest.y + dest.height});
  // Whole output pixels: a copy of the same size as its source is a plain blit on the software renderer.
  const SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                     static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  const SDL_Rect out{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                     static_cast<int>(std::lround(dest.width * box.scale)),
                     static_cast<int>(std::lround(dest.height * box.scale))};
  if (src.w <= 0 || src.h <= 0 || out.w <= 0 || out.h <= 0) return;
  SDL_RenderCopy(detail::DisplayRenderer(), static_cast<SDL_Texture*>(texture_), &src, &out);
  ++drawCount_;
}

}  // namespace jb
