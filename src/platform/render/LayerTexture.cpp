#include "platform/render/LayerTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/RawDrawBaseline.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {
constexpr int kMaxSide = 8192;
// The coded tiles: a burst of splats touches a dozen or so, and only those are coded again. Rows 540 pixels
// wide cost twice as much to code again per burst; smaller tiles cost more blits in every frame.
constexpr int kTileW = 64, kTileH = 32;

SDL_Surface* Tile(void* p) { return static_cast<SDL_Surface*>(p); }
}  // namespace

LayerTexture::~LayerTexture() { Release(); }

bool LayerTexture::valid() const {
  return (texture_ || !tiles_.empty()) && generation_ == detail::DisplayGeneration() && detail::DisplayRenderer();
}

void LayerTexture::Release() {
  // A texture of an older display went with its renderer.
  if (texture_ && generation_ == detail::DisplayGeneration() && detail::DisplayRenderer())
    SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
  texture_ = nullptr;
  width_ = height_ = 0;
  DropTiles();
}

void LayerTexture::DropTiles() {
  for (void* t : tiles_) SDL_FreeSurface(Tile(t));
  tiles_.clear();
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
  generation_ = detail::DisplayGeneration();
  width_ = width;
  height_ = height;
  if (detail::SoftwareTarget()) {
    tilesAcross_ = (width + kTileW - 1) / kTileW;
    bool allMade = true;
    for (int y = 0; y < height && allMade; y += kTileH)
      for (int x = 0; x < width && allMade; x += kTileW) {
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, std::min(kTileW, width - x), std::min(kTileH, height - y),
                                                           32, SDL_PIXELFORMAT_ARGB8888);
        allMade = tile != nullptr;
        if (!allMade) break;
        SDL_FillRect(tile, nullptr, 0);
        SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(tile, 1);
        tiles_.push_back(tile);
      }
    if (!allMade) DropTiles();  // the renderer's copy still shows the layer
  }
  // On the software renderer a texture is one more whole copy of the layer in memory, and the coded tiles
  // show a same-size copy without it: it is made only when a scaled copy needs it.
  if (tiles_.empty() && !MakeTexture()) {
    width_ = height_ = 0;
    return false;
  }
  return true;
}

bool LayerTexture::MakeTexture() {
  // The screen's own format, so that showing the layer on the software renderer is a same-format blend.
  SDL_Texture* made =
      SDL_CreateTexture(detail::DisplayRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  if (!made) {
    Log::Warning("cannot make a layer texture of ", width_, " x ", height_, ": ", SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  texture_ = made;
  // Made after uploads: the tiles hold every pixel uploaded so far. Locking a tile undoes its coding for the
  // copy; the next blit codes it again.
  if (tiles_.empty()) return true;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(made, nullptr, &texels, &pitch) != 0) return true;
  for (size_t index = 0; index < tiles_.size(); ++index) {
    SDL_Surface* tile = Tile(tiles_[index]);
    if (SDL_LockSurface(tile) != 0) continue;
    const int left = static_cast<int>(index % static_cast<size_t>(tilesAcross_)) * kTileW;
    const int top = static_cast<int>(index / static_cast<size_t>(tilesAcross_)) * kTileH;
    for (int row = 0; row < tile->h; ++row)
      std::memcpy(static_cast<uint8_t*>(texels) + static_cast<ptrdiff_t>(top + row) * pitch + left * 4,
                  static_cast<const uint8_t*>(tile->pixels) + static_cast<ptrdiff_t>(row) * tile->pitch,
                  static_cast<size_t>(tile->w) * 4);
    SDL_UnlockSurface(tile);
  }
  SDL_UnlockTexture(made);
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
  if (texture_ && SDL_UpdateTexture(static_cast<SDL_Texture*>(texture_), &region, first, pitch * 4) != 0) {
    Log::Warning("cannot upload into a layer texture: ", SDL_GetError());
    return;
  }
  // The coded tiles the region touches: locking one undoes its coding, the next blit codes it again.
  for (int ty = y0 / kTileH; ty * kTileH < y1; ++ty)
    for (int tx = x0 / kTileW; tx * kTileW < x1; ++tx) {
      const size_t index = static_cast<size_t>(ty * tilesAcross_ + tx);
      if (index >= tiles_.size()) continue;
      SDL_Surface* tile = Tile(tiles_[index]);
      if (SDL_LockSurface(tile) != 0) continue;
      const int left = tx * kTileW, top = ty * kTileH;
      const int a = std::max(x0, left), b = std::min(x1, left + tile->w);
      for (int row = std::max(y0, top); row < std::min(y1, top + tile->h); ++row)
        std::memcpy(static_cast<uint8_t*>(tile->pixels) + static_cast<ptrdiff_t>(row - top) * tile->pitch + (a - left) * 4,
                    pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(pitch) + static_cast<size_t>(a),
                    static_cast<size_t>(b - a) * 4);
      SDL_UnlockSurface(tile);
    }
  ++uploadCount_;
}

void LayerTexture::Draw(RenderSystem& renderer, Rect source, Rect dest) {
  if (!valid() || dest.width <= 0 || dest.height <= 0) return;
  if (renderer.probing()) {  // what it shows is its pixels as last uploaded
    renderer.NoteContent(this, generation_ * 1000003u + static_cast<uint64_t>(uploadCount_), source, dest);
    return;
  }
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
  const bool sameSize = src.w == out.w && src.h == out.h;
  RecordedDraws* list = renderer.recorder();
  if (!sameSize && !texture_ && !MakeTexture()) return;
  // Raw SDL draws the layer with one renderer copy, so the recording needs the texture too.
  if (list && !texture_) MakeTexture();
  if (!sameSize || !DrawTiles(source, out.x, out.y, out.w, out.h))
    SDL_RenderCopy(detail::DisplayRenderer(), static_cast<SDL_Texture*>(texture_), &src, &out);
  if (list && texture_)
    list->ops.push_back({.kind = RecordedDraws::Kind::Copy,
                         .texture = texture_,
                         .src = {src.x, src.y, src.w, src.h},
                         .out = {static_cast<float>(out.x), static_cast<float>(out.y), static_cast<float>(out.w),
                                 static_cast<float>(out.h)},
                         .center = {static_cast<float>(out.w) / 2, static_cast<float>(out.h) / 2},
                         .color = {255, 255, 255, 255}});
  ++drawCount_;
}

bool LayerTexture::DrawTiles(Rect source, int outX, int outY, int outW, int outH) {
  SDL_Surface* target = detail::SoftwareTarget();
  SDL_Renderer* r = detail::DisplayRenderer();
  if (tiles_.empty() || !target || !r) return false;
  // What is queued lies under the layer: draw it first. The blit keeps to the renderer's clip rectangle and
  // leaves the surface's own clip as the renderer set it.
  if (SDL_RenderFlush(r) != 0) return false;
  SDL_Rect targetClip;
  SDL_GetClipRect(target, &targetClip);
  SDL_Rect clip{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
  SDL_SetClipRect(target, &clip);
  const int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
  for (int ty = std::max(0, sy / kTileH); ty * kTileH < sy + outH; ++ty)
    for (int tx = std::max(0, sx / kTileW); tx * kTileW < sx + outW && tx < tilesAcross_; ++tx) {
      const size_t index = static_cast<size_t>(ty * tilesAcross_ + tx);
      if (index >= tiles_.size()) break;
      SDL_Surface* tile = Tile(tiles_[index]);
      const int left = tx * kTileW, top = ty * kTileH;
      const int x0 = std::max(sx, left), x1 = std::min(sx + outW, left + tile->w);
      const int y0 = std::max(sy, top), y1 = std::min(sy + outH, top + tile->h);
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect from{x0 - left, y0 - top, x1 - x0, y1 - y0};
      SDL_Rect to{outX + (x0 - sx), outY + (y0 - sy), x1 - x0, y1 - y0};
      SDL_BlitSurface(tile, &from, target, &to);
    }
  SDL_SetClipRect(target, &targetClip);
  return true;
}

}  // namespace jb
