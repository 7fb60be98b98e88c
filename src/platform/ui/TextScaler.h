#pragma once
// TextScaler: fits the text of the label on its object to the label's box. The label is drawn at its own
// font size when the text fits (within the box, and no word wider than a line, which would be cut between its
// letters); otherwise at the largest size down to `minFontSize` at which it does, and at
// the floor when even that is too big (the text then overflows, as it would unscaled). It refits whenever
// the text, the box or the look changes, after the frame's updates and before drawing, so a text written in
// any update (a translator, a refresh) is drawn fitted in the same frame.
//
// The player's text size (Accessibility::textScale) multiplies both sizes, and the box grows as much in height,
// about its pivot and no further than its parent's edges, where it has a height of its own (its vertical anchors
// together); its width stays, so a row's layout never changes. The grown floor is kept where the text fits at it; where it does not (a stretched box), the text shrinks
// on down to the unscaled floor, so it is never smaller than at 100 %. A size given to the box later (SetSizeWithCurrentAnchors, a layout) is taken as its unscaled size.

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
  // Sets the box to its unscaled size times the text size.
  void GrowBox(TextLabel& label, float scale);
  std::string fittedText_;
  Vector2 fittedBox_{};
  TextStyle fittedStyle_{};
  float fittedSize_ = 0;
  float fittedScale_ = 1;
  bool hasBaseDelta_ = false;
  Vector2 baseDelta_{};     // the box's own size delta, before the text size
  Vector2 appliedDelta_{};  // what GrowBox last set
};

}  // namespace jb
