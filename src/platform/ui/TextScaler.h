#pragma once
// TextScaler: fits the text of the label on its object to the label's box. The label is drawn at its own
// font size when the text fits (within the box, and no word wider than a line, which would be cut between its
// letters); otherwise at the largest size down to `minFontSize` at which it does, and at
// the floor when even that is too big (the text then overflows, as it would unscaled). It refits whenever
// the text, the box or the look changes, after the frame's updates and before drawing, so a text written in
// any update (a translator, a refresh) is drawn fitted in the same frame.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

namespace jb {

class TextLabel;

class TextScaler : public ComponentOf<TextScaler> {
 public:
  float maxFontSize = 0;   // the size the text is drawn at when it fits; 0: the label's size when first active
  float minFontSize = 36;  // the floor: never smaller than this
  float step = 2;          // the sizes tried between the two, in logical pixels

  void Start() override;
  void LateUpdate() override;

  // Fits the label now (a test, or a caller that measures the label at once).
  void Fit();
  // The size the label was last fitted to.
  float fittedSize() const { return fittedSize_; }

 private:
  TextLabel* Label() const;
  std::string fittedText_;
  Vector2 fittedBox_{};
  TextStyle fittedStyle_{};
  float fittedSize_ = 0;
};

}  // namespace jb
