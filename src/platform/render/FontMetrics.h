#pragma once
// FontMetrics: checks of a font's own claims before SDL_ttf is trusted with them. A damaged font can declare an
// ascent of thousands of pixels or glyphs as wide, and SDL_ttf then allocates a surface of gigabytes for one
// word. Only the name of SDL_ttf's type appears here, so this header stays free of its headers.

struct _TTF_Font;

namespace jb {

class FontMetrics {
 public:
  // Whether a font opened at this pixel size has a line height, ascent and descent within a few times it.
  // The text renderer calls this on every font it opens, and skips to the next font when it fails.
  static bool Sane(_TTF_Font* font, int pixelSize);
  // Whether this text in this font measures within what one label may be drawn at; checked before drawing it.
  static bool Fits(_TTF_Font* font, const char* text, int pixelSize);
};

}  // namespace jb
