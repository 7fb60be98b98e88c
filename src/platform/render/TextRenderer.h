#pragma once
// TextRenderer: text drawn from a cached texture. One per label: it keeps the last text and look, and
// lays out and renders again only when either changes (or the display's density does). Alpha is applied at
// draw time and never re-renders.
//
// Fonts: <asset root>/fonts/Comfortaa-Bold.ttf and -Regular.ttf (display), DejaVuSans.ttf and -Bold.ttf
// (fallback), else Debian's folders. Runs of glyphs the display font lacks are drawn with DejaVu.
// A font file that does not open is skipped for the next that does (its system copy, then the other family).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextStyle.h"

namespace jb {

class RenderSystem;

class TextRenderer {
 public:
  // Draws text in the box (logical pixels, x, y = bottom-left corner) aligned by the style; text that does not
  // fit the box's height overflows it, centred as aligned.
  void Draw(RenderSystem& renderer, std::string_view text, const TextStyle& style, Rect box, float alpha = 1);
  // Lays out and renders if anything changed, without drawing. `scale` is device pixels per logical pixel.
  void Prepare(std::string_view text, const TextStyle& style, float boxWidth, float scale = 1);

  // Times the text was rendered to a texture.
  int renderCount() const { return renderCount_; }
  // The laid-out block in logical pixels (after Draw or Prepare).
  Vector2 renderedSize() const { return size_; }
  const TextLayout& layout() const { return layout_; }  // in device pixels
  const Texture& texture() const { return texture_; }

  // The width of text in logical pixels at this style, without rendering.
  static float MeasureWidth(std::string_view text, const TextStyle& style);
  // The laid-out block in logical pixels, without rendering: the widest line (which may pass a wrapping box's
  // width when one word is wider) and the height of all lines.
  static Vector2 MeasureBlock(std::string_view text, const TextStyle& style, float boxWidth);
  // Whether the display and fallback fonts were found (false: text draws nothing, with a warning once).
  static bool FontsAvailable();
  // Closes every open font (at shut-down; they reopen when text is drawn again).
  static void ReleaseFonts();
  // Fonts open now, one per face and pixel size (for tests and figures); a bounded few.
  static int openFontCount();

 private:
  std::string text_;
  TextStyle style_;
  float boxWidth_ = 0, scale_ = 0;
  bool prepared_ = false;
  TextLayout layout_;
  Texture texture_;
  Vector2 size_{};
  int renderCount_ = 0;
};

}  // namespace jb
