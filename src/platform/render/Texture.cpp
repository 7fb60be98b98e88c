#include "platform/render/Texture.h"
#include "platform/render/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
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
// Art declaring more than this on a side is refused: no picture of the game needs it, and rasterising one
// of tens of thousands of pixels takes seconds and gigabytes, or crashes inside the image library.
constexpr int kMaxArtSide = Texture::kMaxArtSide;
// The opening <svg> tag lies within the first bytes of any sensible file.
constexpr std::streamsize kSvgHeadBytes = 64 * 1024;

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


// The first bytes of a file; empty when it cannot be read.
std::string ReadHead(const std::string& path, std::streamsize bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string head(static_cast<size_t>(bytes), '\0');
  in.read(head.data(), bytes);
  head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return head;
}

// A PNG's size from its header chunk, without decoding it.
std::optional<Vector2> PngSize(const std::string& head) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0 || head.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  return Vector2{static_cast<float>(word(16)), static_cast<float>(word(20))};
}

void UseChecker(Texture::Source& s) {
  s.missing = true;
  s.pixels = Checker();
  s.natural = {64, 64};
}

// Learns the natural size once, from the file's header (an SVG is never rasterised for it); a missing,
// broken or oversized file becomes the checker.
void Probe(Texture::Source& s) {
  if (s.probed) return;
  s.probed = true;
  if (s.generated) return;
  if (s.fullPath.empty()) {  // refused by the asset folder's guard, which said why
    UseChecker(s);
    return;
  }
  const std::string head = ReadHead(s.fullPath, s.isSvg ? kSvgHeadBytes : 24);
  std::optional<Vector2> declared;
  if (s.isSvg) {
    declared = Texture::SvgSize(head);
    if (!declared) {
      Log::Warning("image ", s.path, head.empty() ? " could not be read" : " declares no size in its <svg> tag",
                   "; drawing a checker instead");
      UseChecker(s);
      return;
    }
  } else {
    declared = PngSize(head);
  }
  if (declared && (declared->x > kMaxArtSide || declared->y > kMaxArtSide)) {
    Log::Warning("image ", s.path, " declares ", declared->x, " x ", declared->y, " pixels, above the ", kMaxArtSide,
                 " on a side art may have; drawing a checker instead");
    UseChecker(s);
    return;
  }
  if (s.isSvg) {
    s.natural = *declared;
    return;
  }
  SDL_Surface* surface = IMG_Load(s.fullPath.c_str());
  if (!surface) {
    Log::Warning("image ", s.path, " could not be read (", IMG_GetError(), "); drawing a checker instead");
    UseChecker(s);
    return;
  }
  if (surface->w > kMaxArtSide || surface->h > kMaxArtSide) {
    Log::Warning("image ", s.path, " is ", surface->w, " x ", surface->h, " pixels, above the ", kMaxArtSide,
                 " on a side art may have; drawing a checker instead");
    SDL_FreeSurface(surface);
    UseChecker(s);
    return;
  }
  s.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  s.pixels = PixelImageFromSurface(surface);  // a PNG is kept, so it is decoded once
  SDL_FreeSurface(surface);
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
  // A path the code wrote itself may be absolute; any other goes through the asset folder's guard.
  s->fullPath = (!key.empty() && key.front() == '/') ? key : Resources::Locate(key).value_or(std::string());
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
  size_t i = at + 1;
  const size_t nameEnd = text.find_first_of(" \t\r\n/>", i);
  if (nameEnd == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(i, nameEnd - i);
  if (name != "svg" && !name.ends_with(":svg")) return std::nullopt;
  i = nameEnd;
  std::string width, height, viewBox;
  for (;;) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return std::nullopt;  // the tag never closes
    if (text[i] == '>' || text[i] == '/') break;
    const size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view attribute = text.substr(i, eq - i);
    while (!attribute.empty() && std::isspace(static_cast<unsigned char>(attribute.back()))) attribute.remove_suffix(1);
    size_t q = eq + 1;
    while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) return std::nullopt;
    const size_t valueEnd = text.find(text[q], q + 1);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    const std::string value(text.substr(q + 1, valueEnd - q - 1));
    if (attribute == "width") width = value;
    else if (attribute == "height") height = value;
    else if (attribute == "viewBox") viewBox = value;
    i = valueEnd + 1;
  }
  // A side not given (or not in an absolute unit) is negative until the viewBox gives it. Plain floats rather
  // than optionals: g++ at -O2 takes an optional's value as maybe unset here and warns.
  float w = width.empty() ? -1.0f : SvgLength(width).value_or(-1.0f);
  float h = height.empty() ? -1.0f : SvgLength(height).value_or(-1.0f);
  if ((w < 0 || h < 0) && !viewBox.empty()) {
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
    if (n == 4 && std::isfinite(box[2]) && std::isfinite(box[3]) && box[2] > 0 && box[3] > 0) {
      if (w < 0) w = static_cast<float>(std::min(box[2], 1e9));
      if (h < 0) h = static_cast<float>(std::min(box[3], 1e9));
    }
  }
  if (w < 0 || h < 0) return std::nullopt;
  // The image library makes a surface of the size rounded up.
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
