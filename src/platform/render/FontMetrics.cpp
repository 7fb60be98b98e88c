#include "platform/render/FontMetrics.h"

#include <SDL_ttf.h>

#include <cstdlib>

namespace jb {
namespace {

// Real fonts stay within about twice their size above and below the baseline.
int Limit(int pixelSize) { return 4 * pixelSize + 4; }
// The widest label the screen could show, with room to spare.
constexpr int kMaxTextWidth = 16384;

}  // namespace

bool FontMetrics::Sane(TTF_Font* font, int pixelSize) {
  const int height = TTF_FontHeight(font);
  return height > 0 && height <= Limit(pixelSize) && std::abs(TTF_FontAscent(font)) <= Limit(pixelSize) &&
         std::abs(TTF_FontDescent(font)) <= Limit(pixelSize);
}

bool FontMetrics::Fits(TTF_Font* font, const char* text, int pixelSize) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text, &w, &h) != 0) return false;
  return w >= 0 && w <= kMaxTextWidth && h >= 0 && h <= Limit(pixelSize);
}

}  // namespace jb
