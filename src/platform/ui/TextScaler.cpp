#include "platform/ui/TextScaler.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Accessibility.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace jb {

namespace {

// Whether every word fits a line of the box: a word cut between its letters ("Giornatacci / a!") fits the box
// and still reads as broken.
bool WordsFit(std::string_view text, const TextStyle& style, float width) {
  if (!style.wrap) return true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start && TextRenderer::MeasureWidth(text.substr(start, end - start), style) > width) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

TextLabel* TextScaler::Label() const { return gameObject().GetComponent<TextLabel>(); }

void TextScaler::Start() {
  if (maxFontSize <= 0)
    if (const TextLabel* label = Label()) maxFontSize = label->fontSize;
  Fit();
}

void TextScaler::LateUpdate() { Fit(); }

void TextScaler::GrowBox(TextLabel& label, float scale) {
  RectTransform& r = label.rectTransform();
  if (!hasBaseDelta_ || !(r.sizeDelta == appliedDelta_)) baseDelta_ = r.sizeDelta;
  hasBaseDelta_ = true;
  Vector2 delta = baseDelta_;
  // Taller only: wider boxes would run into their neighbours on the row (a switch beside its name, a bubble
  // around its text), while a taller one holds the larger text in more lines. It grows about its pivot and
  // stays inside its parent (a card, a window), and never shrinks below its own size.
  if (r.anchorMin.y == r.anchorMax.y && scale > 1) {
    const Rect parent = r.parentRect();
    const float pivotY = parent.y + r.anchorMin.y * parent.height + r.anchoredPosition.y;
    float height = baseDelta_.y * scale;
    if (r.pivot.y > 0) height = std::min(height, (pivotY - parent.y) / r.pivot.y);
    if (r.pivot.y < 1) height = std::min(height, (parent.y + parent.height - pivotY) / (1 - r.pivot.y));
    delta.y = std::max(baseDelta_.y, height);
  }
  r.sizeDelta = delta;
  appliedDelta_ = delta;
}

void TextScaler::Fit() {
  TextLabel* label = Label();
  if (!label || maxFontSize <= 0) return;
  const float scale = Accessibility::textScale > 0 ? Accessibility::textScale : 1.0f;
  GrowBox(*label, scale);
  const Rect rect = label->rectTransform().rect();
  const Vector2 box{rect.width, rect.height};
  // The style with the size left out: only a change of the text, the box or the rest of the look refits.
  TextStyle look = label->style();
  look.size = maxFontSize * scale;
  if (fittedSize_ > 0 && label->fontSize == fittedSize_ && label->text == fittedText_ && box == fittedBox_ &&
      look == fittedStyle_ && scale == fittedScale_)
    return;
  fittedScale_ = scale;
  fittedText_ = label->text;
  fittedBox_ = box;
  fittedStyle_ = look;
  // A box that cannot grow (stretched inside a button or a sign) may not hold the text at the grown floor: then
  // the text goes on shrinking, down to the game's own floor, so it is never smaller than at 100 % and never
  // runs out of a box it fitted at 100 %.
  const float floor = std::min(minFontSize, maxFontSize);
  float size = look.size;
  TextStyle trial = look;
  for (;;) {
    trial.size = size;
    const Vector2 block = TextRenderer::MeasureBlock(label->text, trial, box.x);
    if ((block.x <= box.x && block.y <= box.y && WordsFit(label->text, trial, box.x)) || size <= floor) break;
    size = std::max(floor, size - std::max(step, 0.5f));
  }
  fittedSize_ = size;
  label->fontSize = size;
}

}  // namespace jb
