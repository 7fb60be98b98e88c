#include "platform/render/TextRenderer.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {

// Font files: the game's own fonts folder first, then Debian's packages.
enum FontFile { kDisplayRegular, kDisplayBold, kFallbackRegular, kFallbackBold, kFontFiles };
// Both tables are indexed by FontFile and must keep its order.
const char* const kFileNames[kFontFiles] = {"Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf", "DejaVuSans.ttf",
                                            "DejaVuSans-Bold.ttf"};
const char* const kSystemFolders[kFontFiles] = {"/usr/share/fonts/truetype/comfortaa/",
                                                "/usr/share/fonts/truetype/comfortaa/",
                                                "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/dejavu/"};

// The largest side of one label's canvas: far beyond a 1080 x 1920 screen.
constexpr int kMaxCanvasSide = 16384;
// The largest font file opened: Debian's fonts hold a few hundred kilobytes.
constexpr uintmax_t kMaxFontBytes = 32 * 1024 * 1024;
// Fonts kept open at once, each a face, its shaping tables and its glyph cache (tens to hundreds of kilobytes).
// Text fitted to its box asks for a size of its own, so a sitting asks for dozens; the least recently asked for
// is closed past this. A label uses at most four at once (regular, bold and their fallbacks), all asked for
// during its layout, so none is closed under it.
constexpr size_t kOpenFonts = 16;

struct Fonts {
  bool initialised = false;
  bool ttfReady = false;
  // Per font, the files to try in order: its own (the assets' first, then the system's), then the other
  // family's of the same weight, then the other weight's. A file that does not open is skipped for the next,
  // so one corrupt font never takes all text with it.
  std::vector<std::string> candidates[kFontFiles];
  std::set<std::string> broken;  // files that did not open, each warned about once
  struct OpenFont {
    TTF_Font* font = nullptr;  // none: no file of it opened at that size
    uint64_t used = 0;         // when last asked for, in requests
  };
  std::map<std::pair<int, int>, OpenFont> open;  // (file, pixel size)
  uint64_t requests = 0;
  bool warnedMissing = false;
};
Fonts gFonts;

// These two rely on the enum's order: the family changes every two entries and the weight
// alternates between regular and bold.
int OtherFamily(int f) { return f < 2 ? f + 2 : f - 2; }
int OtherWeight(int f) { return f % 2 == 0 ? f + 1 : f - 1; }

void InitFonts() {
  if (gFonts.initialised) return;
  gFonts.initialised = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Warning("the font library did not start: ", TTF_GetError(), "; text is not drawn");
    return;
  }
  gFonts.ttfReady = true;
  // Text is also laid out (measured) without any display, by a scene that fits its labels: whoever opened the
  // fonts, they are closed when the process ends, whether or not the platform's shut-down ran.
  static const bool releaseAtExit = [] { return std::atexit([] { TextRenderer::ReleaseFonts(); }) == 0; }();
  (void)releaseAtExit;
  std::vector<std::string> found[kFontFiles];
  for (int f = 0; f < kFontFiles; ++f) {
    std::error_code ec;
    const std::string ownName = std::string("fonts/") + kFileNames[f];
    const std::string own = Resources::Path(ownName);
    const std::string system = std::string(kSystemFolders[f]) + kFileNames[f];
    if (Resources::Exists(ownName)) found[f].push_back(own);
    if (std::filesystem::is_regular_file(system, ec)) found[f].push_back(system);
  }
  for (int f = 0; f < kFontFiles; ++f)
    for (int source : {f, OtherFamily(f), OtherWeight(f), OtherFamily(OtherWeight(f))})
      for (const std::string& path : found[source]) gFonts.candidates[f].push_back(path);
  if (gFonts.candidates[kDisplayRegular].empty() && !gFonts.warnedMissing) {
    gFonts.warnedMissing = true;
    Log::Warning("no font found (fonts/ in the assets, or the fonts-comfortaa and fonts-dejavu-core packages); text "
                 "is not drawn");
  }
}

TTF_Font* FontFor(int file, int pixelSize) {
  InitFonts();
  if (!gFonts.ttfReady) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(file, pixelSize);
  const uint64_t now = ++gFonts.requests;
  auto it = gFonts.open.find(key);
  if (it != gFonts.open.end()) {
    it->second.used = now;
    return it->second.font;
  }
  if (gFonts.open.size() >= kOpenFonts) {
    auto oldest = std::min_element(gFonts.open.begin(), gFonts.open.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    gFonts.open.erase(oldest);
  }
  TTF_Font* font = nullptr;
  for (const std::string& path : gFonts.candidates[file]) {
    if (gFonts.broken.contains(path)) continue;
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    std::string why;
    if (ec) why = ec.message();
    else if (bytes > kMaxFontBytes) why = "larger than the font files text may use";
    else if (!(font = TTF_OpenFont(path.c_str(), pixelSize))) why = TTF_GetError();
    else if (!FontMetrics::Sane(font, pixelSize)) why = "its line height is far beyond its size";
    else break;
    if (font) TTF_CloseFont(font);
    font = nullptr;
    gFonts.broken.insert(path);
    Log::Warning("font ", path, " could not be opened (", why, "); trying the next font");
  }
  gFonts.open.emplace(key, Fonts::OpenFont{font, now});
  return font;
}

// The font of a style and the one for glyphs it lacks, each opened when first asked for: an open face costs a
// few hundred kilobytes, and most text never needs the fallback (nor a label its bold face).
struct FacePair {
  int primaryFile, fallbackFile, pixelSize;
  TTF_Font* primary() const { return FontFor(primaryFile, pixelSize); }
  TTF_Font* fallback() const { return FontFor(fallbackFile, pixelSize); }
  bool sameFont() const { return primaryFile == fallbackFile; }
};

FacePair Faces(FontFace face, bool bold, int pixelSize) {
  const int fallback = bold ? kFallbackBold : kFallbackRegular;
  if (face == FontFace::Fallback) return {fallback, fallback, pixelSize};
  return {bold ? kDisplayBold : kDisplayRegular, fallback, pixelSize};
}

// Decodes one code point; malformed bytes give U+FFFD and advance by one.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The count of leading one bits gives the length; 0 marks a continuation byte or an invalid
  // lead.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
  // four. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
  uint32_t cp = len == 1 ? b0 : (b0 & (0x7Fu >> len));
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<size_t>(len);
  return cp;
}

// Splits text into stretches drawn by one font: the primary, or the fallback for glyphs the primary lacks.
template <class F> void ForEachFontRun(const FacePair& faces, std::string_view text, F&& visit) {
  size_t start = 0, i = 0;
  TTF_Font* current = nullptr;
  TTF_Font* const primary = faces.primary();
  while (i < text.size()) {
    const size_t at = i;
    const uint32_t cp = NextCodePoint(text, i);
    TTF_Font* f = primary;
    if (!faces.sameFont() && cp > 0x7F && primary && !TTF_GlyphIsProvided32(primary, cp)) {
      TTF_Font* const fallback = faces.fallback();
      if (fallback && fallback != primary && TTF_GlyphIsProvided32(fallback, cp)) f = fallback;
    }
    if (current && f != current) {
      visit(current, text.substr(start, at - start));
      start = at;
    }
    current = f;
  }
  if (current && start < text.size()) visit(current, text.substr(start));
}

float Measure(const FacePair& faces, std::string_view text) {
  int total = 0;
  ForEachFontRun(faces, text, [&](TTF_Font* f, std::string_view part) {
    int w = 0, h = 0;
    // The part is copied because SDL_ttf needs a terminated string, which a view into longer text
    // does not provide. A part that cannot be measured adds no width.
    if (f && TTF_SizeUTF8(f, std::string(part).c_str(), &w, &h) == 0) total += w;
  });
  return static_cast<float>(total);
}

}  // namespace

bool TextRenderer::FontsAvailable() {
  InitFonts();
  return gFonts.ttfReady && !gFonts.candidates[kDisplayRegular].empty();
}

int TextRenderer::openFontCount() { return static_cast<int>(gFonts.open.size()); }

void TextRenderer::ReleaseFonts() {
  for (auto& [key, open] : gFonts.open)
    if (open.font) TTF_CloseFont(open.font);
  gFonts.open.clear();
  if (gFonts.ttfReady) TTF_Quit();
  gFonts = Fonts{};
}

// Measures at the style's own size with no output scale, while Prepare rounds the scaled size.
// Hinting and rounding can therefore make this width differ slightly from the drawn one.
float TextRenderer::MeasureWidth(std::string_view text, const TextStyle& style) {
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  if (!style.rich) return Measure(Faces(style.font, style.bold, px), text);
  float w = 0;
  for (const TextRun& run : RichText::Parse(text, style.color, style.bold)) w += Measure(Faces(style.font, run.bold, px), run.text);
  return w;
}

Vector2 TextRenderer::MeasureBlock(std::string_view text, const TextStyle& style, float boxWidth) {
  if (text.empty() || style.size <= 0) return {};
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  std::vector<TextRun> runs = style.rich ? RichText::Parse(text, style.color, style.bold)
                                         : std::vector<TextRun>{{std::string(text), style.color, style.bold}};
  const FacePair regular = Faces(style.font, false, px), bold = Faces(style.font, true, px);
  TTF_Font* const base = regular.primary();
  if (!base) return {};
  const float lineHeight = static_cast<float>(TTF_FontLineSkip(base)) * std::max(0.1f, style.lineSpacing);
  const TextLayout layout = TextLayout::Build(
      runs, style.alignH, style.wrap, style.wrap ? boxWidth : 0, lineHeight,
      [&](std::string_view piece, bool isBold) { return Measure(isBold ? bold : regular, piece); });
  float widest = 0;
  for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
  const float fontHeight = static_cast<float>(TTF_FontHeight(base));
  return {widest, layout.height - lineHeight + std::max(lineHeight, fontHeight)};
}

void TextRenderer::Prepare(std::string_view text, const TextStyle& style, float boxWidth, float scale) {
  if (scale <= 0) scale = 1;
  if (prepared_ && text == text_ && style == style_ && boxWidth == boxWidth_ && scale == scale_) return;
  prepared_ = true;
  text_ = std::string(text);
  style_ = style;
  boxWidth_ = boxWidth;
  scale_ = scale;
  texture_ = Texture{};
  layout_ = TextLayout{};
  size_ = {};
  if (text.empty() || style.size <= 0) return;

  const int px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
  std::vector<TextRun> runs = style.rich ? RichText::Parse(text, style.color, style.bold)
                                         : std::vector<TextRun>{{std::string(text), style.color, style.bold}};
  const FacePair regular = Faces(style.font, false, px), bold = Faces(style.font, true, px);
  TTF_Font* const base = regular.primary();
  if (!base) return;
  const float lineHeight = static_cast<float>(TTF_FontLineSkip(base)) * std::max(0.1f, style.lineSpacing);
  layout_ = TextLayout::Build(
      runs, style.alignH, style.wrap, boxWidth * scale, lineHeight,
      [&](std::string_view s, bool isBold) { return Measure(isBold ? bold : regular, s); });
  // The last line needs the font's full height, not the spaced line height.
  const float fontHeight = static_cast<float>(TTF_FontHeight(base));
  const int w = std::max(1, static_cast<int>(std::ceil(layout_.width)));
  const int h = std::max(1, static_cast<int>(std::ceil(layout_.height - lineHeight + std::max(lineHeight, fontHeight))));
  // Glyphs a damaged font makes far wider than any label would ask for a canvas of gigabytes: no text then.
  if (w > kMaxCanvasSide || h > kMaxCanvasSide) return;
  if (w > 8192 || h > 8192) {
    Log::Warning("text too large to draw (", w, " x ", h, " pixels): \"", text_.substr(0, 40), "\"");
    return;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!canvas) return;
  SDL_FillRect(canvas, nullptr, 0);
  const int baseAscent = TTF_FontAscent(base);
  for (const TextLine& line : layout_.lines) {
    for (const PlacedRun& run : line.runs) {
      const FacePair& faces = run.bold ? bold : regular;
      const SDL_Color color{static_cast<Uint8>(std::lround(Clamp01(run.color.r) * 255)),
                            static_cast<Uint8>(std::lround(Clamp01(run.color.g) * 255)),
                            static_cast<Uint8>(std::lround(Clamp01(run.color.b) * 255)),
                            static_cast<Uint8>(std::lround(Clamp01(run.color.a) * 255))};
      float x = run.x;
      ForEachFontRun(faces, run.text, [&](TTF_Font* f, std::string_view part) {
        if (!f) return;
        const std::string piece(part);
        // A font's glyphs could still claim a width no label has: such a piece is left out.
        SDL_Surface* glyphs =
            FontMetrics::Fits(f, piece.c_str(), px) ? TTF_RenderUTF8_Blended(f, piece.c_str(), color) : nullptr;
        if (glyphs) {
          // Fonts of different families share the display font's baseline.
          SDL_Rect at{static_cast<int>(std::lround(x)),
                      static_cast<int>(std::lround(line.y)) + baseAscent - TTF_FontAscent(f), glyphs->w, glyphs->h};
          SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
          SDL_BlitSurface(glyphs, nullptr, canvas, &at);
          x += static_cast<float>(glyphs->w);
          SDL_FreeSurface(glyphs);
        }
      });
    }
  }
  PixelImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_LockSurface(canvas);
  for (int y = 0; y < h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(w)],
                static_cast<const uint8_t*>(canvas->pixels) + static_cast<ptrdiff_t>(y) * canvas->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(canvas);
  SDL_FreeSurface(canvas);
  texture_ = Texture::FromPixels(std::move(image), "text");
  size_ = {static_cast<float>(w) / scale, static_cast<float>(h) / scale};
  ++renderCount_;
}

void TextRenderer::Draw(RenderSystem& renderer, std::string_view text, const TextStyle& style, Rect box, float alpha) {
  // Without wrapping the width is passed as 0, so a box that changes size does not cause the text
  // to be rendered again.
  Prepare(text, style, style.wrap ? box.width : 0, renderer.outputScale());
  if (!texture_.valid() || alpha <= 0) return;
  // The texture spans the frame the lines were aligned in (the box when wrapping, else the widest line); one
  // wider than the box overflows it on the aligned side.
  float x = box.x;
  // A texture 120 wide in a box of 100 starts 10 to the left of the box when centred and 20 to the
  // left when right-aligned.
  if (style.alignH == TextAlignH::Center) x = box.x + (box.width - size_.x) / 2;
  if (style.alignH == TextAlignH::Right) x = box.x + box.width - size_.x;
  float y = box.y + (box.height - size_.y) / 2;
  // Here y grows upwards, so the top edge of the box is box.y + box.height, unlike the layout's
  // downward y.
  if (style.alignV == TextAlignV::Top) y = box.y + box.height - size_.y;
  if (style.alignV == TextAlignV::Bottom) y = box.y;
  // Colours are already in the pixels, so the tint is white and carries only alpha. Fading text
  // thus reuses the same texture.
  renderer.DrawTexture({.texture = texture_, .dest = {x, y, size_.x, size_.y}, .tint = {1, 1, 1, Clamp01(alpha)}});
}

}  // namespace jb
