#include "platform/render/TextLayout.h"

#include <algorithm>

namespace jb {

namespace {
// U+202F, which French sets before ? ! : and ; : no line ever breaks at it.
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";
}  // namespace
namespace {

// Length in bytes of the UTF-8 sequence starting with this byte (1 for a stray continuation byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

struct Piece {
  size_t run;
  std::string text;
};

struct LineBuilder {
  // Starts with one empty line, so back() is valid from the outset and even empty input is laid
  // out as a single line.
  std::vector<std::vector<Piece>> lines{1};
  void Add(size_t run, std::string_view s) {
    auto& line = lines.back();
    // Joins neighbouring text of the same run into one piece, so a word split into characters is
    // still placed as one string per line.
    if (!line.empty() && line.back().run == run)
      line.back().text += s;
    else
      line.push_back({run, std::string(s)});
  }
  void Break() { lines.emplace_back(); }
};

}  // namespace

TextLayout TextLayout::Build(std::span<const TextRun> runs, TextAlignH align, bool wrap, float boxWidth,
                             float lineHeight, const Measure& measure) {
  const bool breaking = wrap && boxWidth > 0;
  // Words are maximal stretches without spaces or newlines; they may span runs ("<b>Hel</b>lo").
  struct Token {
    enum Kind { Word, Space, Newline } kind;
    std::vector<Piece> pieces;
  };
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      const Token::Kind kind = c == '\n' ? Token::Newline : (c == ' ' ? Token::Space : Token::Word);
      size_t j = i + 1;
      if (kind == Token::Word)
        while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
      else if (kind == Token::Space)
        while (j < s.size() && s[j] == ' ') ++j;
      Piece piece{r, s.substr(i, j - i)};
      if (kind == Token::Word && !tokens.empty() && tokens.back().kind == Token::Word && i == 0)
        tokens.back().pieces.push_back(std::move(piece));  // continues the word of the previous run
      else
        tokens.push_back({kind, {std::move(piece)}});
      i = j;
    }
  }
  auto widthOf = [&](const std::vector<Piece>& pieces) {
    float w = 0;
    for (const Piece& p : pieces) w += measure(p.text, runs[p.run].bold);
    return w;
  };

  LineBuilder lb;
  float lineWidth = 0;
  const Token* pendingSpace = nullptr;
  for (const Token& token : tokens) {
    if (token.kind == Token::Newline) {
      lb.Break();
      lineWidth = 0;
      pendingSpace = nullptr;
      continue;
    }
    if (token.kind == Token::Space) {
      if (!breaking) {
        for (const Piece& p : token.pieces) lb.Add(p.run, p.text);
        lineWidth += widthOf(token.pieces);
      } else {
        pendingSpace = &token;  // placed only if a word follows on the same line
      }
      continue;
    }
    const float wordWidth = widthOf(token.pieces);
    if (breaking) {
      const float spaceWidth = pendingSpace ? widthOf(pendingSpace->pieces) : 0;
      if (lineWidth > 0 && lineWidth + spaceWidth + wordWidth > boxWidth) {
        lb.Break();
        lineWidth = 0;
      } else if (pendingSpace && lineWidth > 0) {
        for (const Piece& p : pendingSpace->pieces) lb.Add(p.run, p.text);
        lineWidth += spaceWidth;
      }
      pendingSpace = nullptr;
      if (wordWidth > boxWidth) {
        // Too long for any line: break it between characters, at least one per line.
        for (const Piece& p : token.pieces) {
          size_t i = 0;
          while (i < p.text.size()) {
            size_t len = std::min(Utf8Length(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
            // A narrow no-break space holds the characters on both sides of it together ("journée ?").
            while (p.text.compare(i + len, kNarrowNoBreakSpace.size(), kNarrowNoBreakSpace) == 0) {
              len += kNarrowNoBreakSpace.size();
              if (i + len < p.text.size())
                len += std::min(Utf8Length(static_cast<unsigned char>(p.text[i + len])), p.text.size() - i - len);
            }
            const std::string ch = p.text.substr(i, len);
            const float w = measure(ch, runs[p.run].bold);
            if (lineWidth > 0 && lineWidth + w > boxWidth) {
              lb.Break();
              lineWidth = 0;
            }
            lb.Add(p.run, ch);
            lineWidth += w;
            i += len;
          }
        }
        continue;
      }
    }
    for (const Piece& p : token.pieces) lb.Add(p.run, p.text);
    lineWidth += wordWidth;
  }

  TextLayout layout;
  layout.lineHeight = lineHeight;
  float y = 0;
  for (const auto& pieces : lb.lines) {
    TextLine line;
    line.y = y;
    float x = 0;
    for (const Piece& p : pieces) {
      const TextRun& run = runs[p.run];
      const float w = measure(p.text, run.bold);
      line.runs.push_back({p.text, run.color, run.bold, x, w});
      x += w;
    }
    line.width = x;
    layout.width = std::max(layout.width, x);
    layout.lines.push_back(std::move(line));
    y += lineHeight;
  }
  layout.height = y;
  const float frame = std::max(layout.width, boxWidth > 0 ? boxWidth : 0.0f);
  layout.width = frame;
  for (TextLine& line : layout.lines) {
    const float offset = align == TextAlignH::Left ? 0 : (align == TextAlignH::Center ? (frame - line.width) / 2 : frame - line.width);
    for (PlacedRun& run : line.runs) run.x += offset;
  }
  return layout;
}

std::string TextLayout::Joined() const {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    for (const PlacedRun& run : lines[i].runs) out += run.text;
  }
  return out;
}

}  // namespace jb
