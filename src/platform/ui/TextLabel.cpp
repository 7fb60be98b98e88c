/*
 * Hands the text and its style to the text renderer, then draws the resulting texture as one quad.
 * Draw() aligns the block in the label's own space first and only then maps it to the canvas, so
 * scale and rotation act on the finished block.
 */
#include "platform/ui/TextLabel.h"

#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"

namespace jb {

TextStyle TextLabel::style() const {
  TextStyle s;
  s.font = font;
  s.size = fontSize;
  s.color = {color.r, color.g, color.b, 1};
  s.bold = bold;
  s.alignH = alignH;
  s.alignV = alignV;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.rich = parsesTags();
  return s;
}

void TextLabel::Prepare(float outputScale) {
  // Without wrapping the width is passed as 0, so resizing the rectangle does not change the
  // request.
  renderer_.Prepare(text, style(), wrap ? rectTransform().rect().width : 0, outputScale);
}

void TextLabel::Draw(RenderSystem& renderer) {
  if (text.empty()) return;
  const RectTransform& rt = rectTransform();
  const Rect r = rt.rect();
  // Laid out in the unscaled rectangle, so a label that pops (scale animation) keeps its texture.
  renderer_.Prepare(text, style(), wrap ? r.width : 0, renderer.outputScale());
  const Texture& texture = renderer_.texture();
  const Vector2 size = renderer_.renderedSize();
  if (!texture.valid() || size.x <= 0 || size.y <= 0) return;

  // The block is placed in the rectangle by the alignment; it may overflow the height, centred as aligned.
  float x = r.x, y = r.y;
  switch (alignH) {
    case TextAlignH::Left: break;
    // A block 100 wide in a rectangle 300 wide starting at -150 begins at -50; a block wider than
    // the rectangle sticks out equally on both sides.
    case TextAlignH::Center: x += (r.width - size.x) / 2; break;
    case TextAlignH::Right: x += r.width - size.x; break;
  }
  switch (alignV) {
    case TextAlignV::Top: y += r.height - size.y; break;
    case TextAlignV::Middle: y += (r.height - size.y) / 2; break;
    case TextAlignV::Bottom: break;
  }
  const Matrix4x4 m = rt.localToCanvasMatrix();
  const Vector2 bl = m.MultiplyPoint({x, y, 0}).xy();
  const Vector2 br = m.MultiplyPoint({x + size.x, y, 0}).xy();
  const Vector2 tl = m.MultiplyPoint({x, y + size.y, 0}).xy();
  const Vector2 across = br - bl, up = tl - bl;
  // A negative cross product means one axis is mirrored, which a rotation alone cannot express.
  // The quad then starts at the mapped top left, from where it covers the same area, and flipY
  // turns the picture over to match.
  const bool mirrored = Vector2::Cross(across, up) < 0;
  const Vector2 origin = mirrored ? tl : bl;
  // The tint is white because the texture already carries the text colour; only the alpha is
  // applied here.
  TextureDraw draw{.texture = texture,
                   .dest = {origin.x, origin.y, across.magnitude(), up.magnitude()},
                   .rotation = std::atan2(across.y, across.x) * kRad2Deg,
                   .pivot = {0, 0},
                   .tint = {1, 1, 1, drawnColor().a},
                   .flipY = mirrored};
  renderer.DrawTexture(draw);
}

}  // namespace jb
