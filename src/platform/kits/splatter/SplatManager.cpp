#include "platform/kits/splatter/SplatManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/LayerTexture.h"

namespace jb {
namespace {

// The kit's shapes: a rim of radius 1 with lobes (frequency, amplitude, phase) around it. Three blobs and a
// round droplet.
struct Lobe {
  float frequency, amplitude, phase;
};
struct Shape {
  Lobe lobes[3];
};
constexpr Shape kShapes[] = {
    {{{3, 0.10f, 0.3f}, {5, 0.06f, 1.9f}, {8, 0.03f, 0.7f}}},
    {{{4, 0.12f, 2.2f}, {7, 0.05f, 0.4f}, {11, 0.03f, 1.1f}}},
    {{{2, 0.08f, 1.0f}, {6, 0.08f, 2.8f}, {9, 0.04f, 0.2f}}},
    {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};
constexpr int kBlobShapes = 3;
constexpr int kDropletShape = kBlobShapes;

float Reach(const Shape& shape) {
  float r = 1;
  for (const Lobe& l : shape.lobes) r += l.amplitude;
  return r;
}

// The rim of each shape around the turn, sampled finely enough that reading it between samples is exact to a
// small fraction of a pixel at any size the kit paints: a rim pixel costs a lookup instead of three sines.
constexpr int kRimSamples = 1024;
constexpr int kShapeCount = kBlobShapes + 1;
using RimTable = std::array<float, kRimSamples + 1>;

const std::array<RimTable, kShapeCount>& RimTables() {
  static const std::array<RimTable, kShapeCount> tables = [] {
    std::array<RimTable, kShapeCount> t{};
    for (int s = 0; s < kShapeCount; ++s)
      for (int i = 0; i <= kRimSamples; ++i) {
        const float angle = static_cast<float>(i) * 2 * kPi / kRimSamples;
        float rim = 1;
        for (const Lobe& l : kShapes[s].lobes) rim += l.amplitude * std::sin(l.frequency * angle + l.phase);
        t[static_cast<size_t>(s)][static_cast<size_t>(i)] = rim;
      }
    return t;
  }();
  return tables;
}

// The rim at `angle` (radians, any turn).
float RimAt(const RimTable& rim, float angle) {
  float t = angle * (kRimSamples / (2 * kPi));
  t -= std::floor(t / kRimSamples) * kRimSamples;
  const int i = std::min(static_cast<int>(t), kRimSamples - 1);
  const float f = t - static_cast<float>(i);
  return rim[static_cast<size_t>(i)] + (rim[static_cast<size_t>(i) + 1] - rim[static_cast<size_t>(i)]) * f;
}

// atan2 to within about 1e-5 radians, which at the largest splat is far below a pixel along the rim.
float FastAtan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float most = std::max(ax, ay);
  if (most == 0) return 0;
  const float a = std::min(ax, ay) / most, s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

// Rounded to the nearest of 0..255 (lround is a library call, and this runs for every rim pixel).
uint32_t Channel(float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); }

// `colour` with `alpha` laid over the pixel, straight alpha on both sides.
void Over(uint32_t& pixel, Color colour, float alpha) {
  const float da = static_cast<float>(pixel >> 24) / 255.0f;
  const float outA = alpha + da * (1 - alpha);
  if (outA <= 0) return;
  const float keep = da * (1 - alpha);
  auto mix = [&](float c, int shift) {
    const float d = static_cast<float>((pixel >> shift) & 0xFFu) / 255.0f;
    return Channel((c * alpha + d * keep) / outA);
  };
  pixel = Channel(outA) << 24 | mix(colour.r, 16) << 16 | mix(colour.g, 8) << 8 | mix(colour.b, 0);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

SplatManager::SplatManager() = default;

SplatManager::SplatManager(const SplatManager& other)
    : ComponentOf<SplatManager, Renderer>(other), minBlobs(other.minBlobs), maxBlobs(other.maxBlobs),
      minBlobSize(other.minBlobSize), maxBlobSize(other.maxBlobSize), blobSpread(other.blobSpread),
      minDroplets(other.minDroplets), maxDroplets(other.maxDroplets), minDropletSize(other.minDropletSize),
      maxDropletSize(other.maxDropletSize), minDropletDistance(other.minDropletDistance),
      maxDropletDistance(other.maxDropletDistance), layerSize(other.layerSize), seed(other.seed),
      splats_(other.splats_), bursts_(other.bursts_), state_(other.state_), seeded_(other.seeded_),
      layerRect_(other.layerRect_) {}

SplatManager::~SplatManager() = default;

// SplitMix64: small, fast and the same on every library.
uint64_t SplatManager::NextBits() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float SplatManager::Range(float lo, float hi) {
  const float t = static_cast<float>(NextBits() >> 40) / static_cast<float>(1ull << 24);  // 0 .. 1
  return lo + (hi - lo) * t;
}

int SplatManager::Range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
  return lo + static_cast<int>(NextBits() % span);
}

void SplatManager::Spawn(Vector3 worldPosition, Color color) {
  if (!Finite(worldPosition)) {
    if (!warnedBadPosition_) Log::Warning("splats asked at a position that is not a number; none painted");
    warnedBadPosition_ = true;
    return;
  }
  if (!seeded_) {
    state_ = seed;
    seeded_ = true;
  }
  const Vector2 at = worldPosition.xy();
  ++bursts_;
  // Blobs: one near the point, the others on a ring of evenly spread sectors, so every direction gets some.
  const int blobs = std::max(0, Range(minBlobs, maxBlobs));
  const float turn = Range(0.0f, 360.0f);
  for (int i = 0; i < blobs; ++i) {
    const float angle = (turn + (static_cast<float>(i) + Range(0.15f, 0.85f)) * 360.0f / static_cast<float>(blobs)) * kDeg2Rad;
    const float reach = i == 0 ? Range(0.0f, 0.25f) : std::sqrt(Range(0.2f, 1.0f));
    const float distance = std::max(0.0f, blobSpread) * reach;
    Splat s;
    s.position = at + Vector2{std::cos(angle), std::sin(angle)} * distance;
    s.size = Range(minBlobSize, maxBlobSize);
    s.rotation = Range(0.0f, 360.0f);
    s.color = color;
    s.shape = Range(0, kBlobShapes - 1);
    splats_.push_back(s);
  }
  // Droplets: small round drops thrown further out, again one per sector.
  const int drops = std::max(0, Range(minDroplets, maxDroplets));
  const float dropTurn = Range(0.0f, 360.0f);
  for (int i = 0; i < drops; ++i) {
    const float angle =
        (dropTurn + (static_cast<float>(i) + Range(0.1f, 0.9f)) * 360.0f / static_cast<float>(drops)) * kDeg2Rad;
    const float distance = Range(minDropletDistance, maxDropletDistance);
    Splat s;
    s.position = at + Vector2{std::cos(angle), std::sin(angle)} * distance;
    s.size = Range(minDropletSize, maxDropletSize);
    s.color = color;
    s.shape = kDropletShape;
    s.droplet = true;
    splats_.push_back(s);
  }
  TrimRecord();
}

void SplatManager::TrimRecord() {
  // A vector that doubled as it filled would leave its old storage behind and need twice the record at once;
  // the record's storage is set aside whole, once.
  if (splats_.capacity() < kRecordCapacity) splats_.reserve(kRecordCapacity);
  if (splats_.size() < kRecordedSplats + kRecordSlack) return;
  // Trimming in one go every kRecordSlack spawns keeps the cost of a spawn small on average. Without a display
  // nothing is painted, so unpainted splats go too: the newest ones are what a later display shows.
  const size_t drop = splats_.size() - kRecordedSplats;
  splats_.erase(splats_.begin(), splats_.begin() + static_cast<std::ptrdiff_t>(drop));
  painted_ = painted_ > drop ? painted_ - drop : 0;
}

int64_t SplatManager::layerDrawCount() const { return layer_ ? layer_->drawCount() : 0; }

void SplatManager::Region::Add(const Region& o) {
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

SplatManager::Region SplatManager::PaintSplat(const Splat& splat) {
  const Shape& shape = kShapes[std::clamp(splat.shape, 0, kDropletShape)];
  const float radius = splat.size * texelsPerUnit_ / 2;  // of the rim without its lobes
  if (!(radius > 0)) return {};
  const float cx = (splat.position.x - layerRect_.x) * texelsPerUnit_;
  const float cy = (layerRect_.y + layerRect_.height - splat.position.y) * texelsPerUnit_;
  const float outer = radius * Reach(shape) + 1;
  const float inner = radius * (2 - Reach(shape)) - 1;  // inside this every pixel is covered
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  if (cx + outer < 0 || cy + outer < 0 || cx - outer > w || cy - outer > h) return {};
  Region r{static_cast<int>(std::floor(std::max(0.0f, cx - outer))), static_cast<int>(std::floor(std::max(0.0f, cy - outer))),
           static_cast<int>(std::ceil(std::min(w, cx + outer))), static_cast<int>(std::ceil(std::min(h, cy + outer)))};
  const float turn = splat.rotation * kDeg2Rad;
  const int shapeIndex = std::clamp(splat.shape, 0, kDropletShape);
  const RimTable& rimTable = RimTables()[static_cast<size_t>(shapeIndex)];
  const bool round = shapeIndex == kDropletShape;
  const float alpha = Clamp01(splat.color.a);
  const uint32_t rgb = Channel(splat.color.r) << 16 | Channel(splat.color.g) << 8 | Channel(splat.color.b);
  const uint32_t solid = Channel(alpha) << 24 | rgb;
  // Laying the colour over a clear pixel, or covering it whole, is a store; only a part-covered pixel over
  // paint is blended.
  auto lay = [&](uint32_t& pixel, float a) {
    if (a >= 1) pixel = 0xFF000000u | rgb;
    else if (a == alpha && (alpha >= 1 || (pixel >> 24) == 0)) pixel = solid;
    else if ((pixel >> 24) == 0) pixel = Channel(a) << 24 | rgb;
    else Over(pixel, splat.color, a);
  };
  for (int y = r.y0; y < r.y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    if (std::fabs(dy) > outer) continue;
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    // The row's pixels whose centres lie within the outer circle, and the run within the inner one, which is
    // covered whole: only the pixels between them need the rim.
    const float reach = std::sqrt(outer * outer - dy * dy);
    const int x0 = std::max(r.x0, static_cast<int>(std::floor(cx - reach - 0.5f)));
    const int x1 = std::min(r.x1, static_cast<int>(std::ceil(cx + reach + 0.5f)));
    int in0 = x1, in1 = x1;  // the covered run, [in0, in1)
    if (inner > 0 && std::fabs(dy) < inner) {
      const float run = std::sqrt(inner * inner - dy * dy);
      in0 = std::clamp(static_cast<int>(std::ceil(cx - run - 0.5f)), x0, x1);
      in1 = std::clamp(static_cast<int>(std::floor(cx + run - 0.5f)) + 1, in0, x1);
    }
    for (int x = x0; x < x1; ++x) {
      if (x == in0) {
        for (; x < in1; ++x) lay(row[x], alpha);
        if (x >= x1) break;
      }
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > outer) continue;
      float coverage = 1;
      if (d > inner) {
        // y grows downwards here: the angle is measured clockwise, so the rim turns counter-clockwise.
        const float rim = round ? 1 : RimAt(rimTable, FastAtan2(-dy, dx) - turn);
        coverage = Clamp01(radius * rim - d + 0.5f);
        if (coverage <= 0) continue;
      }
      lay(row[x], coverage * alpha);
    }
  }
  ++paintCount_;
  return r;
}

bool SplatManager::PrepareLayer(RenderSystem& renderer, const Camera& camera) {
  if (!renderer.hasRenderer()) return false;
  const float logicalPerUnit = camera.pixelsPerUnit();
  if (!(logicalPerUnit > 0)) return false;
  if (layerRect_.width <= 0 || layerRect_.height <= 0) {
    if (layerSize.x > 0 && layerSize.y > 0) {
      const Vector2 centre = transform().position().xy();
      layerRect_ = {centre.x - layerSize.x / 2, centre.y - layerSize.y / 2, layerSize.x, layerSize.y};
    } else {
      const Vector2 centre = camera.viewCenter();
      const float w = Letterbox::kLogicalWidth / logicalPerUnit, h = Letterbox::kLogicalHeight / logicalPerUnit;
      layerRect_ = {centre.x - w / 2, centre.y - h / 2, w, h};
    }
  }
  // One texel per output pixel, so showing the layer is a plain copy; at another density every splat is
  // painted again.
  texelsPerUnit_ = logicalPerUnit * renderer.outputScale();
  const int w = std::clamp(static_cast<int>(std::ceil(layerRect_.width * texelsPerUnit_)), 1, 8192);
  const int h = std::clamp(static_cast<int>(std::ceil(layerRect_.height * texelsPerUnit_)), 1, 8192);
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    pixels_ = {};
    painted_ = 0;
    paintedRegion_ = {};
  }
  // The pixels and the texture (a few megabytes each at a phone's density) wait for the first splat: a
  // sitting spent on the menu never needs them.
  if (splats_.empty()) return false;
  if (pixels_.empty()) pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  if (!layer_) layer_ = std::make_unique<LayerTexture>();
  if (layer_->Prepare(w, h) && !paintedRegion_.empty())  // a new texture: upload what is painted already
    layer_->Upload(pixels_, width_, paintedRegion_.x0, paintedRegion_.y0, paintedRegion_.x1 - paintedRegion_.x0,
                   paintedRegion_.y1 - paintedRegion_.y0);
  return layer_->valid();
}

float SplatManager::PaintCost(const Splat& splat) const {
  const Shape& shape = kShapes[std::clamp(splat.shape, 0, kDropletShape)];
  const float side = 2 * (splat.size * texelsPerUnit_ / 2 * Reach(shape) + 1);
  return std::isfinite(side) ? side * side : 0;
}

void SplatManager::Draw(RenderSystem& renderer, const Camera& camera) {
  // The layer is made at the first drawn frame that has splats to paint.
  if (!PrepareLayer(renderer, camera)) return;
  if (painted_ < splats_.size()) {
    // A layer painted from nothing (the first splats, or all of them again at a new density) is painted in one
    // go; after that, the splats waiting are painted oldest first up to a budget a frame, so that several cuts
    // at once spread over a few frames instead of stalling one. A frame always paints at least one.
    const bool fromNothing = painted_ == 0;
    Region fresh;
    float spent = 0;
    while (painted_ < splats_.size() && (fromNothing || spent < kPaintBudget)) {
      spent += PaintCost(splats_[painted_]);
      fresh.Add(PaintSplat(splats_[painted_]));
      ++painted_;
    }
    if (!fresh.empty()) {
      layer_->Upload(pixels_, width_, fresh.x0, fresh.y0, fresh.x1 - fresh.x0, fresh.y1 - fresh.y0);
      paintedRegion_.Add(fresh);
    }
  }
  if (paintedRegion_.empty()) return;
  // Only the painted region is copied; texel (x, y) lies x / density right of and y below the top-left corner.
  const float s = renderer.outputScale();
  const Vector3 topLeft = camera.WorldToScreenPoint({layerRect_.x, layerRect_.y + layerRect_.height, 0});
  const Region& p = paintedRegion_;
  const Rect source{static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1 - p.x0),
                    static_cast<float>(p.y1 - p.y0)};
  const Rect dest{topLeft.x + source.x / s, topLeft.y - static_cast<float>(p.y1) / s, source.width / s,
                  source.height / s};
  layer_->Draw(renderer, source, dest);
}

void SplatManager::OnDestroy() {
  layer_.reset();
  pixels_ = {};
  width_ = height_ = 0;
}

}  // namespace jb
