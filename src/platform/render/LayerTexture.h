#pragma once
// LayerTexture: a texture of the open display filled from pixels the owner keeps in memory, uploaded by region,
// and shown as one copy per frame. A layer that only ever grows (splats, stains) uploads what changed and
// costs one copy to show, however much is in it.
//
// The texture lives with the display's renderer: when the display is closed or opened again it is gone
// (`Prepare` then makes a new one and says so, so the owner uploads all of its pixels again). With no display
// open nothing is made and every call does nothing.
//
// On the software renderer a same-size copy goes past the renderer: the layer is kept as run-length coded
// tiles, blitted straight into the renderer's surface after what is queued has been drawn, and the renderer's
// texture (there one more whole copy of the layer in memory) is made only for a scaled copy. The renderer's own
// alpha blit tests every pixel, and a half-covered layer (clear, covered and edge pixels mixed) costs it more
// than a full one; the coded runs skip the clear pixels, copy the covered ones and blend only the edges. An
// upload codes again only the tiles it touches.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace jb {

class RenderSystem;

class LayerTexture {
 public:
  LayerTexture() = default;
  ~LayerTexture();
  LayerTexture(const LayerTexture&) = delete;
  LayerTexture& operator=(const LayerTexture&) = delete;

  // Makes sure a texture of this pixel size exists for the open display. True when one was made now (first
  // use, another size, or a new display): its pixels are undefined until uploaded. False otherwise, and with
  // no display (then `valid` is false).
  bool Prepare(int width, int height);
  // A texture exists for the display open now.
  bool valid() const;
  int width() const { return width_; }
  int height() const { return height_; }

  // Copies a region of the owner's pixels (0xAARRGGBB, straight alpha, rows of `pitch` pixels, top row first,
  // the same size as the texture) into the texture. The region is clipped to the texture.
  void Upload(std::span<const uint32_t> pixels, int pitch, int x, int y, int w, int h);
  // Copies the region `source` (texture pixels, top-left origin; empty = all) to `dest` (logical pixels,
  // bottom-left corner) inside the frame's drawing: one renderer copy, a plain blit when the sizes match.
  void Draw(RenderSystem& renderer, Rect source, Rect dest);
  // Frees the texture now (it also goes with the display).
  void Release();

  // Copies to the screen and uploads so far (for tests and figures).
  int64_t drawCount() const { return drawCount_; }
  int64_t uploadCount() const { return uploadCount_; }

 private:
  void DropTiles();
  // Makes the renderer's texture of the layer, filled from the coded tiles when there are any; false (with a
  // warning) when the renderer cannot make it.
  bool MakeTexture();
  // The same-size copy through the coded tiles; false when there are none (then the renderer copies).
  bool DrawTiles(Rect source, int outX, int outY, int outW, int outH);

  void* texture_ = nullptr;  // the SDL texture; opaque so that no SDL type shows here
  std::vector<void*> tiles_;  // software renderer: run-length coded SDL surfaces, a grid of tiles row by row
  int tilesAcross_ = 0;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int64_t drawCount_ = 0, uploadCount_ = 0;
};

}  // namespace jb
