#include "platform/ui/TextScaler.h"

#include <algorithm>
#include <string_view>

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

void TextScaler::Fit() {
  TextLabel* label = Label();
  if (!label || maxFontSize <= 0) return;
  const Rect rect = label->rectTransform().rect();
  const Vector2 box{rect.width, rect.height};
  // The style with the size left out: only a change of the text, the box or the rest of the look refits.
  TextStyle look = label->style();
  look.size = maxFontSize;
  if (fittedSize_ > 0 && label->fontSize == fittedSize_ && label->text == fittedText_ && box == fittedBox_ &&
      look == fittedStyle_)
    return;
  fittedText_ = label->text;
  fittedBox_ = box;
  fittedStyle_ = look;
  const float floor = std::min(minFontSize, maxFontSize);
  float size = maxFontSize;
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
