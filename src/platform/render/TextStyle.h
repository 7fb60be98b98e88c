#pragma once
// The look of a piece of text, and the runs of rich text (inline colour and bold).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace jb {

enum class FontFace { Display, Fallback };  // Comfortaa (with DejaVu for glyphs it lacks), or DejaVu alone
enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  FontFace font = FontFace::Display;
  float size = 48;  // pixel height of the font, logical pixels
  Color color = Color::black();
  bool bold = false;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;         // break lines at the box width (text may still overflow the box's height)
  float lineSpacing = 1.0f;  // a factor of the font's line height
  bool rich = false;         // parse <color=#rrggbb>, </color>, <b>, </b>

  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  Color color = Color::black();
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  // Splits tagged text into runs. Tags nest (<color> over <color> restores the outer one on close); a tag
  // that is malformed or closes nothing is kept as literal text. Empty runs are dropped.
  static std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool baseBold = false);
  // The text without its tags.
  static std::string StripTags(std::string_view text);
};

}  // namespace jb
