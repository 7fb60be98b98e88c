#pragma once
// TextLayout: UTF-8 text broken into lines inside a box, each line a list of runs placed left to right.
// Units are whatever the measure returns (the renderer uses device pixels); y grows downwards from the top
// of the block. Lines break at '\n' and, when wrapping, at spaces before the width is exceeded; a single word
// wider than the box is broken between characters. A narrow no-break space (U+202F) is part of its word and
// never a place to break, even inside a word too wide for its box.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/TextStyle.h"

namespace jb {

struct PlacedRun {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0, width = 0;
};

struct TextLine {
  std::vector<PlacedRun> runs;
  float width = 0;
  float y = 0;  // top of the line from the top of the block
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // of the laid-out block
  float lineHeight = 0;

  // Width of a piece of text in one run's look.
  using Measure = std::function<float(std::string_view text, bool bold)>;

  // Lays runs out in a box `boxWidth` wide (0 or no wrap: no breaking but at '\n'); lines are placed by the
  // horizontal alignment within boxWidth (within the widest line when boxWidth is 0).
  static TextLayout Build(std::span<const TextRun> runs, TextAlignH align, bool wrap, float boxWidth,
                          float lineHeight, const Measure& measure);

  // The whole text as one string, lines joined by '\n' (for tests and logs).
  std::string Joined() const;
};

}  // namespace jb
