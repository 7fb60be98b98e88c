#include "platform/render/Texture.h"
#include "platform/render/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/TextureDevice.h"

namespace jb {

struct Texture::Source {
  std::string path;
  std::string fullPath;
  bool isSvg = false;
  bool generated = false;
  bool probed = false;
  bool missing = false;
  Vector2 natural{};
  PixelImage pixels;  // generated pixels, or the fallback checker
  struct Raster {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
    int width = 0, height = 0;
  };
  std::map<std::pair<int, int>, Raster> rasters;

  ~Source() { DropRasters(); }
  void DropRasters() {
    const uint64_t current = detail::DisplayGeneration();
    for (auto& [key, raster] : rasters)
      if (raster.texture && raster.generation == current) SDL_DestroyTexture(raster.texture);
    rasters.clear();
  }
};

namespace {

std::unordered_map<std::string, std::shared_ptr<Texture::Source>> gSources;
constexpr int kMaxRasterSide = 4096;

PixelImage Checker() {
  PixelImage image;
  image.width = image.height = 64;
  image.pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      image.pixels[static_cast<size_t>(y * 64 + x)] = ((x / 16 + y / 16) % 2) ? 0xFF00FFFFu : 0x200020FFu;
  return image;
}

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

SDL_Surface* SurfaceOf(const PixelImage& image) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA8888);
  if (!view) return nullptr;
  SDL_Surface* copy = SDL_DuplicateSurface(view);
  SDL_FreeSurface(view);
  return copy;
}


// Reads the file once to learn its natural size; a missing or broken file becomes the checker.
void Probe(Texture::Source& s) {
  if (s.probed) return;
  s.probed = true;
  if (s.generated) return;
  SDL_Surface* surface = IMG_Load(s.fullPath.c_str());
  if (!surface) {
    Log::Warning("image ", s.path, " could not be read (", IMG_GetError(), "); drawing a checker instead");
    s.missing = true;
    s.pixels = Checker();
    s.natural = {64, 64};
    return;
  }
  s.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  if (!s.isSvg) s.pixels = PixelImageFromSurface(surface);  // a PNG is kept, so it is decoded once
  SDL_FreeSurface(surface);
}

// A new surface of the image at this pixel size (an SVG rasterised there; others at their own size).
SDL_Surface* Rasterise(Texture::Source& s, int width, int height) {
  Probe(s);
  if (s.isSvg && !s.missing) {
    SDL_RWops* rw = SDL_RWFromFile(s.fullPath.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
  }
  return SurfaceOf(s.pixels);
}

}  // namespace

Texture Texture::Load(std::string_view path) {
  std::string key(path);
  auto it = gSources.find(key);
  Texture t;
  if (it != gSources.end()) {
    t.source_ = it->second;
    return t;
  }
  auto s = std::make_shared<Source>();
  s->path = key;
  s->fullPath = (!key.empty() && key.front() == '/') ? key : Resources::Path(key);
  s->isSvg = EndsWithSvg(key);
  gSources.emplace(key, s);
  t.source_ = std::move(s);
  return t;
}

Texture Texture::FromPixels(PixelImage pixels, std::string debugName) {
  auto s = std::make_shared<Source>();
  s->path = std::move(debugName);
  s->generated = true;
  s->probed = true;
  s->natural = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  s->pixels = std::move(pixels);
  Texture t;
  t.source_ = std::move(s);
  return t;
}

bool Texture::loaded() const {
  if (!source_) return false;
  Probe(*source_);
  return !source_->missing;
}

const std::string& Texture::path() const {
  static const std::string none;
  return source_ ? source_->path : none;
}

Vector2 Texture::size() const {
  if (!source_) return {};
  Probe(*source_);
  return source_->natural;
}

PixelImage Texture::ReadPixels(int width, int height) const {
  if (!source_) return {};
  Probe(*source_);
  if (!source_->isSvg || source_->missing) return source_->pixels;
  if (width <= 0 || height <= 0) {
    width = static_cast<int>(source_->natural.x);
    height = static_cast<int>(source_->natural.y);
  }
  SDL_Surface* surface = Rasterise(*source_, width, height);
  if (!surface) return {};
  PixelImage image = PixelImageFromSurface(surface);
  SDL_FreeSurface(surface);
  return image;
}

void Texture::SizeBucket(int& width, int& height) {
  const int larger = std::max(width, height);
  if (larger <= 0) {
    width = height = 1;
    return;
  }
  int bucket = 16;
  if (larger > 16) {
    int power = 1;
    while (power * 2 <= larger) power *= 2;
    const int step = std::max(4, power / 4);
    bucket = (larger + step - 1) / step * step;
  }
  bucket = std::min(bucket, kMaxRasterSide);
  const double ratio = static_cast<double>(bucket) / larger;
  if (width >= height) {
    height = std::max(1, static_cast<int>(std::lround(height * ratio)));
    width = bucket;
  } else {
    width = std::max(1, static_cast<int>(std::lround(width * ratio)));
    height = bucket;
  }
}

int Texture::cachedRasterCount() {
  int n = 0;
  for (auto& [path, s] : gSources) n += static_cast<int>(s->rasters.size());
  return n;
}

void Texture::ClearCache() {
  for (auto& [path, s] : gSources) s->DropRasters();
  gSources.clear();
}

namespace detail {

SDL_Texture* AcquireTexture(const Texture& texture, float wantWidth, float wantHeight, int& rasterWidth,
                            int& rasterHeight) {
  SDL_Renderer* renderer = DisplayRenderer();
  if (!renderer || !texture.valid()) return nullptr;
  Texture::Source& s = *texture.source();
  Probe(s);
  std::pair<int, int> key{0, 0};
  if (s.isSvg && !s.missing && s.natural.x > 0 && s.natural.y > 0) {
    // Keep the SVG's own aspect: the larger of the two scales decides, so a squashed sprite keeps its raster.
    const float scale = std::max(std::fabs(wantWidth) / s.natural.x, std::fabs(wantHeight) / s.natural.y);
    int w = std::max(1, static_cast<int>(std::ceil(s.natural.x * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(s.natural.y * scale)));
    Texture::SizeBucket(w, h);
    // The smaller side follows the SVG's aspect, not the rounding of the asked size, so one bucket is one key.
    if (s.natural.x >= s.natural.y)
      h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * s.natural.y / s.natural.x)));
    else
      w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * s.natural.x / s.natural.y)));
    key = {w, h};
  }
  const uint64_t generation = DisplayGeneration();
  auto it = s.rasters.find(key);
  if (it != s.rasters.end() && it->second.generation == generation) {
    rasterWidth = it->second.width;
    rasterHeight = it->second.height;
    return it->second.texture;
  }
  SDL_Surface* surface = Rasterise(s, key.first, key.second);
  if (!surface) {
    if (!s.missing) Log::Warning("image ", s.path, " could not be rasterised: ", IMG_GetError());
    s.missing = true;
    s.pixels = Checker();
    surface = SurfaceOf(s.pixels);
    if (!surface) return nullptr;
  }
  SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, surface);
  Texture::Source::Raster raster{made, generation, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!made) return nullptr;
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  s.rasters[key] = raster;
  rasterWidth = raster.width;
  rasterHeight = raster.height;
  return made;
}

}  // namespace detail
}  // namespace jb
