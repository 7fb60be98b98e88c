#include "platform/render/Texture.h"
#include "platform/render/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/PngDecoder.h"
#include "platform/render/RasterCache.h"
#include "platform/render/SvgBounds.h"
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
  PixelImage pixels;    // generated pixels, a decoded PNG, or the fallback checker
  std::string svgText;  // an SVG's text, read and checked once
  struct Raster {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;  // the drawn frame that last used it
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
uint64_t gFramesDrawn = 0;
// A raster of another size unused for this many drawn frames goes when its picture makes a new one. Art that
// grows or shrinks through many sizes (juice filling a glass, a popup opening) would otherwise keep every size
// it passed, several megabytes in a sitting; art that swings between a few sizes keeps them all.
constexpr uint64_t kStaleRasterFrames = 60;
// Past this many sizes of one picture, the least recently drawn of those not drawn in this frame or the last
// go as well, so quick growth keeps its last few sizes only. Sizes drawn at once (one picture on buttons of
// several sizes) all stay.
constexpr size_t kRastersPerPicture = 4;
constexpr int kMaxRasterSide = 4096;
// Art declaring more than this on a side is refused: no picture of the game needs it, and rasterising one
// of tens of thousands of pixels takes seconds and gigabytes, or crashes inside the image library.
constexpr int kMaxArtSide = Texture::kMaxArtSide;
// No picture of the game comes near this; a PNG of the largest side allowed, of noise, would.
constexpr uintmax_t kMaxPngBytes = 16 * 1024 * 1024;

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


void UseChecker(Texture::Source& s) {
  s.missing = true;
  s.pixels = Checker();
  s.natural = {64, 64};
  s.svgText.clear();
}

// The one warning of a file that cannot be used, naming the fallback drawn in its place.
void Refuse(Texture::Source& s, const std::string& why) {
  Log::Warning("image ", s.path, " ", why, "; drawing a checker instead");
  UseChecker(s);
}

// Learns the natural size once, reading the file once: an SVG's text is kept for its rasterisations (never
// rasterised for its size), a PNG is decoded. A missing, oversized, damaged or too costly file becomes the
// checker with one warning.
void Probe(Texture::Source& s) {
  if (s.probed) return;
  s.probed = true;
  if (s.generated) return;
  if (s.fullPath.empty()) {
    Refuse(s, "is not a path inside the asset folder " + Resources::assetRoot() +
                  " (it climbs out of it, or a link in it leads elsewhere)");
    return;
  }
  const uintmax_t cap = s.isSvg ? SvgBounds::kMaxBytes : kMaxPngBytes;
  bool tooLarge = false;
  std::optional<std::string> bytes = Resources::ReadCapped(s.fullPath, cap, tooLarge);
  if (!bytes) {
    Refuse(s, tooLarge ? "holds more than the " + std::to_string(cap) + " bytes such a file may have"
                       : std::string("could not be read"));
    return;
  }
  if (!s.isSvg) {
    std::string why;
    std::optional<PixelImage> image = PngDecoder::Decode(*bytes, kMaxArtSide, why);
    if (!image) {
      Refuse(s, "could not be decoded (" + why + ")");
      return;
    }
    s.natural = {static_cast<float>(image->width), static_cast<float>(image->height)};
    s.pixels = std::move(*image);  // a PNG is kept, so it is decoded once
    return;
  }
  // The image library reads the text only up to a zero byte, which no SVG holds: what it would see could
  // differ from what was checked.
  if (bytes->find('\0') != std::string::npos) {
    Refuse(s, "holds a zero byte, which no SVG text has");
    return;
  }
  const std::optional<Vector2> declared = Texture::SvgSize(*bytes);
  if (!declared) {
    Refuse(s, "declares no size in its <svg> tag");
    return;
  }
  if (declared->x > kMaxArtSide || declared->y > kMaxArtSide) {
    std::ostringstream why;
    why << "declares " << declared->x << " x " << declared->y << " pixels, above the " << kMaxArtSide
        << " on a side art may have";
    Refuse(s, why.str());
    return;
  }
  if (const std::optional<std::string> costly = SvgBounds::Check(*bytes)) {
    Refuse(s, *costly);
    return;
  }
  s.natural = *declared;
  s.svgText = std::move(*bytes);
}

// One length of the <svg> tag in pixels at 96 per inch, as the image library reads it; none for a relative
// unit (%, em, ex), which leaves the size to the viewBox.
std::optional<float> SvgLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  double perUnit = 0;
  if (unit.empty() || unit == "px") perUnit = 1;
  else if (unit == "pt") perUnit = 96.0 / 72.0;
  else if (unit == "pc") perUnit = 16;
  else if (unit == "mm") perUnit = 96.0 / 25.4;
  else if (unit == "cm") perUnit = 96.0 / 2.54;
  else if (unit == "in") perUnit = 96;
  else return std::nullopt;
  const double px = value * perUnit;
  if (!(px > 0)) return std::nullopt;
  return static_cast<float>(std::min(px, 1e9));
}

// The pixels a start before this one rasterised for this text and size, in a surface of their own; none when the
// cache is off or holds no sound copy.
SDL_Surface* CachedSurface(const Texture::Source& s, const RasterKey& key) {
  std::optional<CachedRaster> cached = RasterCache::Read(s.path, key);
  if (!cached) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, cached->width, cached->height, 32, cached->format);
  if (!surface) return nullptr;
  if (surface->format->BytesPerPixel != 4 || surface->pitch < cached->width * 4) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  const size_t row = static_cast<size_t>(cached->width) * 4;
  for (int y = 0; y < cached->height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                cached->pixels.data() + static_cast<size_t>(y) * row, row);
  return surface;
}

// A new surface of the image at this pixel size (an SVG rasterised there, or read back from the raster cache;
// others at their own size).
SDL_Surface* Rasterise(Texture::Source& s, int width, int height) {
  Probe(s);
  if (s.isSvg && !s.missing) {
    const bool cached = RasterCache::enabled();
    const RasterKey key = cached ? RasterCache::KeyOf(s.svgText, width, height) : RasterKey{};
    if (cached)
      if (SDL_Surface* surface = CachedSurface(s, key)) return surface;
    SDL_RWops* rw = SDL_RWFromConstMem(s.svgText.data(), static_cast<int>(s.svgText.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (surface && cached && surface->w == width && surface->h == height && surface->format->BytesPerPixel == 4 &&
        !SDL_MUSTLOCK(surface))
      RasterCache::Write(s.path, key, surface->format->format, surface->pixels, surface->pitch);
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
  // A path the code wrote itself may be absolute; any other goes through the asset folder's guard, whose
  // refusal is warned about when the picture is first needed, with the checker drawn instead.
  if (!key.empty() && key.front() == '/') s->fullPath = key;
  else if (Resources::IsInside(key)) s->fullPath = Resources::Path(key);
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

std::optional<Vector2> Texture::SvgSize(std::string_view text) {
  // Skip the XML declaration, comments and a doctype; the first element must be <svg>.
  size_t at = 0;
  for (;;) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(at);
    size_t close = std::string_view::npos;
    if (rest.starts_with("<!--")) close = text.find("-->", at + 4);
    else if (rest.starts_with("<?")) close = text.find("?>", at + 2);
    else if (rest.starts_with("<!")) close = text.find('>', at + 2);
    else break;
    if (close == std::string_view::npos) return std::nullopt;
    at = close + 1;
  }
  // The tag ends at its first '>', quoted or not, as the image library reads it.
  if (const size_t tagEnd = text.find('>', at); tagEnd != std::string_view::npos) text = text.substr(0, tagEnd + 1);
  size_t i = at + 1;
  const size_t nameEnd = text.find_first_of(" \t\r\n/>", i);
  if (nameEnd == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(i, nameEnd - i);
  if (name != "svg" && !name.ends_with(":svg")) return std::nullopt;
  i = nameEnd;
  std::string width, height, viewBox;
  std::set<std::string> seen;
  for (;;) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return std::nullopt;  // the tag never closes
    if (text[i] == '>' || text[i] == '/') break;
    const size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view attribute = text.substr(i, eq - i);
    while (!attribute.empty() && std::isspace(static_cast<unsigned char>(attribute.back()))) attribute.remove_suffix(1);
    // Only a plain name="value" list is read the same by the image library, whose reader is far looser.
    if (attribute.empty() || !std::all_of(attribute.begin(), attribute.end(), [](unsigned char c) {
          return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.';
        }))
      return std::nullopt;
    size_t q = eq + 1;
    while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) return std::nullopt;
    const size_t valueEnd = text.find(text[q], q + 1);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    const std::string value(text.substr(q + 1, valueEnd - q - 1));
    // The image library stops reading the tag at a short viewBox: an attribute given twice or after it
    // could be one it never sees.
    if (!seen.insert(std::string(attribute)).second) return std::nullopt;
    if (attribute == "width") width = value;
    else if (attribute == "height") height = value;
    else if (attribute == "viewBox") viewBox = value;
    i = valueEnd + 1;
    if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' && text[i] != '/')
      return std::nullopt;
  }
  // A side given as zero or less makes the image library refuse the picture (and lose its memory): none.
  for (const std::string* side : {&width, &height})
    if (!side->empty() && std::strtod(side->c_str(), nullptr) <= 0) return std::nullopt;
  // A side not given (or not in an absolute unit) is negative until the viewBox gives it. Plain floats rather
  // than optionals: g++ at -O2 takes an optional's value as maybe unset here and warns.
  float w = width.empty() ? -1.0f : SvgLength(width).value_or(-1.0f);
  float h = height.empty() ? -1.0f : SvgLength(height).value_or(-1.0f);
  if (!viewBox.empty()) {
    for (char& c : viewBox)
      if (c == ',') c = ' ';
    const char* p = viewBox.c_str();
    char* end = nullptr;
    double box[4];
    int n = 0;
    for (; n < 4; ++n, p = end) {
      box[n] = std::strtod(p, &end);
      if (end == p) break;
    }
    if (n != 4) return std::nullopt;  // the image library stops reading the tag there
    if ((w < 0 || h < 0) && std::isfinite(box[2]) && std::isfinite(box[3]) && box[2] > 0 && box[3] > 0) {
      if (w < 0) w = static_cast<float>(std::min(box[2], 1e9));
      if (h < 0) h = static_cast<float>(std::min(box[3], 1e9));
    }
  }
  // The image library makes a surface of the size rounded up; a size too small for a float is no size.
  if (!(w > 0) || !(h > 0)) return std::nullopt;
  return Vector2{std::ceil(w), std::ceil(h)};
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

namespace {

// The raster size an SVG asked for at (wantWidth, wantHeight) device pixels is made at; (0, 0) for art that
// has one size only (a PNG, the checker, pixels made in code).
std::pair<int, int> RasterSizeFor(const Texture::Source& s, float wantWidth, float wantHeight) {
  if (!s.isSvg || s.missing || s.natural.x <= 0 || s.natural.y <= 0) return {0, 0};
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
  return {w, h};
}

// Before a picture makes a raster of a new size: its rasters of an older display, and those unused for
// kStaleRasterFrames drawn frames, go; past kRastersPerPicture, the least recently drawn of those not drawn in
// this frame or the last go too.
void DropUnusedRasters(Texture::Source& s, uint64_t generation) {
  for (auto old = s.rasters.begin(); old != s.rasters.end();) {
    Texture::Source::Raster& raster = old->second;
    const bool current = raster.generation == generation;
    if (current && raster.lastFrame + kStaleRasterFrames >= gFramesDrawn) {
      ++old;
      continue;
    }
    if (current && raster.texture) SDL_DestroyTexture(raster.texture);  // an older display's went with it
    old = s.rasters.erase(old);
  }
  while (s.rasters.size() >= kRastersPerPicture) {
    auto oldest = s.rasters.end();
    for (auto r = s.rasters.begin(); r != s.rasters.end(); ++r)
      if (r->second.lastFrame + 1 < gFramesDrawn &&
          (oldest == s.rasters.end() || r->second.lastFrame < oldest->second.lastFrame))
        oldest = r;
    if (oldest == s.rasters.end()) break;
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    s.rasters.erase(oldest);
  }
}

}  // namespace

void WarmRasterCache(const Texture& texture, float wantWidth, float wantHeight) {
  if (!RasterCache::enabled() || !texture.valid()) return;
  Texture::Source& s = *texture.source();
  Probe(s);
  const std::pair<int, int> key = RasterSizeFor(s, wantWidth, wantHeight);
  if (key.first == 0 || s.rasters.contains(key)) return;
  std::error_code ec;
  if (std::filesystem::exists(RasterCache::FileFor(s.path, key.first, key.second), ec)) return;
  if (SDL_Surface* surface = Rasterise(s, key.first, key.second)) SDL_FreeSurface(surface);
}

void NoteFrameDrawn() { ++gFramesDrawn; }

SDL_Texture* AcquireTexture(const Texture& texture, float wantWidth, float wantHeight, int& rasterWidth,
                            int& rasterHeight) {
  SDL_Renderer* renderer = DisplayRenderer();
  if (!renderer || !texture.valid()) return nullptr;
  Texture::Source& s = *texture.source();
  Probe(s);
  const std::pair<int, int> key = RasterSizeFor(s, wantWidth, wantHeight);
  const uint64_t generation = DisplayGeneration();
  auto it = s.rasters.find(key);
  if (it != s.rasters.end() && it->second.generation == generation) {
    it->second.lastFrame = gFramesDrawn;
    rasterWidth = it->second.width;
    rasterHeight = it->second.height;
    return it->second.texture;
  }
  DropUnusedRasters(s, generation);
  SDL_Surface* surface = Rasterise(s, key.first, key.second);
  if (!surface) {
    if (!s.missing) Log::Warning("image ", s.path, " could not be rasterised: ", IMG_GetError());
    s.missing = true;
    s.pixels = Checker();
    surface = SurfaceOf(s.pixels);
    if (!surface) return nullptr;
  }
  SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, surface);
  Texture::Source::Raster raster{made, generation, surface->w, surface->h, gFramesDrawn};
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
