#pragma once
// TextLabel: UTF-8 text in its rectangle — font, size, colour, alignment and wrapping at the rectangle's width.
//
// The text is rendered to a texture once and drawn from it; it is rendered again only when the text or its
// look (font, size, colour, alignment, wrapping, the rectangle's width) changes. Alpha (colour alpha, cross-
// fades, canvas groups), moving, scaling and turning the label never re-render it.

#include <string>

#include "platform/render/TextRenderer.h"
#include "platform/render/TextStyle.h"
#include "platform/ui/Graphic.h"

namespace jb {

class TextLabel : public ComponentOf<TextLabel, Graphic> {
 public:
  TextLabel() { color = Color::black(); }

  std::string text;
  FontFace font = FontFace::Display;
  float fontSize = 48;  // logical pixels
  bool bold = false;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;
  float lineSpacing = 1.0f;

  // The look the text is rendered with (the colour at full alpha: alpha is applied when drawing).
  TextStyle style() const;
  // Times the text was rendered to a texture.
  int renderCount() const { return renderer_.renderCount(); }
  // The laid-out block in logical pixels, as last rendered.
  Vector2 renderedSize() const { return renderer_.renderedSize(); }
  // Lays out and renders now if anything changed (drawing does this on its own).
  void Prepare(float outputScale = 1);

  void Draw(RenderSystem& renderer) override;

 protected:
  // Whether inline tags are read (RichTextLabel) or shown as they are.
  virtual bool parsesTags() const { return false; }

 private:
  TextRenderer renderer_;
};

}  // namespace jb
