#pragma once
// SplatManager: paints bursts of coloured splats into one persistent layer drawn behind the play, so the
// number of splats painted never changes what a frame costs. The game only ever spawns; it never clears.
//
// Spawn records a burst (a few blobs of random size and offset around the point, in every direction, and small
// droplets further out). At the next drawn frame every splat not yet painted is painted once into the layer's
// pixels (antialiased, colours composed with straight alpha), the changed region is uploaded to the layer
// texture, and the layer is shown as one texture copy of the region painted so far. A frame paints up to a
// budget (a cut's worth or more); more cuts at once are painted over the next frames, oldest first, each
// splat once. A layer painted from nothing (the first splats, or a repaint) is painted whole in one frame.
// The manager is a world Renderer: the scene gives it a sorting order behind the thrown fruit and in front of
// the background.
// With no display the splats are still recorded (tests read them); they are painted once a display draws.
// A new display gets the layer's pixels uploaded again; a new output size (another pixel density) repaints.
// The shapes come from the kit's own generator, never from jb::Random, so effects do not shift the game's draws.
// The record of splats is bounded: it keeps the newest kRecordedSplats (at most kRecordSlack more between
// trims) in storage set aside once, at the first burst, so its memory never grows over a long run. Older splats live on only in the layer's pixels; a repaint at another
// density or a copy shows the recorded ones, which cover the play area many times over by then.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace jb {

class LayerTexture;

// One splat as painted: its centre and size in world units.
struct Splat {
  Vector2 position;      // world centre
  float size = 0;        // world units across
  float rotation = 0;    // degrees
  Color color;
  int shape = 0;         // which of the kit's shapes
  bool droplet = false;  // a small drop thrown further out than the blobs
};

class SplatManager : public ComponentOf<SplatManager, Renderer> {
 public:
  SplatManager();
  // Copies the settings and the splats; the copy paints them again into a layer of its own.
  SplatManager(const SplatManager& other);
  ~SplatManager() override;

  // --- The burst's defaults (world units; ranges are closed). Set in the scene. ---
  int minBlobs = 5, maxBlobs = 8;
  float minBlobSize = 0.35f, maxBlobSize = 0.95f;  // across
  float blobSpread = 0.45f;                        // farthest distance of a blob's centre from the point
  int minDroplets = 4, maxDroplets = 9;
  float minDropletSize = 0.07f, maxDropletSize = 0.18f;
  float minDropletDistance = 0.75f, maxDropletDistance = 1.5f;
  // The layer's extent in world units, centred on this object's world position; (0, 0) = the camera's whole
  // view. Fixed when first painted; splats outside it are cut off.
  Vector2 layerSize{0, 0};
  // Seed of the kit's generator, so a run with the same seed paints the same shapes.
  uint64_t seed = 0x5EED5EEDull;

  // Paints a burst of splats of `color` around the world position, in all directions, with the defaults.
  void Spawn(Vector3 worldPosition, Color color);

  // Texels a frame paints at most, counted as the splats' square extents; the splat that crosses it is still
  // painted. At 540 x 960 a cut's two bursts cover about 24,000 and never more than 55,000, so a cut is painted
  // in its own frame; at a higher density a large cut may finish a frame later.
  static constexpr float kPaintBudget = 64000;
  // How many splats the record keeps after a trim.
  static constexpr size_t kRecordedSplats = 20000;
  // How many more it may hold before the oldest are dropped; a trim moves the record once per this many splats.
  static constexpr size_t kRecordSlack = kRecordedSplats / 8;
  // The storage set aside for the record: the bound, its slack and room for the burst that passes it.
  static constexpr size_t kRecordCapacity = kRecordedSplats + kRecordSlack + 1024;

  // The newest splats spawned, in order (the layer holds every one painted, recorded or not).
  const std::vector<Splat>& splats() const { return splats_; }
  int burstCount() const { return bursts_; }
  // Splats painted into the current layer; the rest wait for the next drawn frames.
  int paintedCount() const { return static_cast<int>(painted_); }
  // Copies of the layer to the screen so far: one per drawn frame once anything was painted.
  int64_t layerDrawCount() const;
  // Splats painted into the layer's pixels so far, repaints at a new pixel density included.
  int64_t layerPaintCount() const { return paintCount_; }
  // The layer's extent in world units (empty until first painted).
  Rect layerWorldRect() const { return layerRect_; }
  // Bytes the layer's pixels take: none until there is a splat to paint.
  size_t layerBytes() const { return pixels_.size() * sizeof(uint32_t); }

  void Draw(RenderSystem& renderer, const Camera& camera) override;
  void OnDestroy() override;  // the layer's pixels go with the manager

 private:
  struct Region {  // texture pixels, x1 and y1 past the end
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(const Region& o);
  };

  uint64_t NextBits();
  float Range(float lo, float hi);
  int Range(int lo, int hi);  // closed
  bool PrepareLayer(RenderSystem& renderer, const Camera& camera);
  // Paints one splat into the layer's pixels; the region it touched (empty when outside the layer).
  Region PaintSplat(const Splat& splat);
  // What painting a splat costs against the frame's budget: the texels of its square extent.
  float PaintCost(const Splat& splat) const;
  // Drops the oldest splats once the record holds kRecordSlack more than kRecordedSplats.
  void TrimRecord();

  std::vector<Splat> splats_;
  size_t painted_ = 0;
  int bursts_ = 0;
  uint64_t state_ = 0;
  bool seeded_ = false;
  bool warnedBadPosition_ = false;
  int64_t paintCount_ = 0;
  std::unique_ptr<LayerTexture> layer_;
  std::vector<uint32_t> pixels_;  // the layer, 0xAARRGGBB, top row first
  int width_ = 0, height_ = 0;
  Rect layerRect_{};  // world units
  float texelsPerUnit_ = 0;
  Region paintedRegion_{};  // every pixel painted so far
};

}  // namespace jb
