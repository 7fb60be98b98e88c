// Fuzzes opening a font file as the text renderer does (SDL_ttf on FreeType), then measuring and drawing a
// short text with it, within the text renderer's checks of the font's metrics: it must not crash or hang.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/render/FontMetrics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  jb::fuzz::Expect(TTF_Init() == 0, "the font library starts");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return 0;
  TTF_Font* font = TTF_OpenFontRW(rw, 1, 16);
  if (!font) return 0;
  // The text renderer's own checks come first, as in the game: a font or text they refuse is never drawn.
  if (jb::FontMetrics::Sane(font, 16) && jb::FontMetrics::Fits(font, "Juice Bar 12", 16)) {
    if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Juice Bar 12", SDL_Color{255, 255, 255, 255}))
      SDL_FreeSurface(text);
  }
  TTF_CloseFont(font);
  return 0;
}
