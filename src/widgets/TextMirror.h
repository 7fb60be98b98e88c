#pragma once
// TextMirror: a label that shows what another label shows. The menu's purse repeats the top bar's money and
// fruit stock, which the session keeps up to date, so the two never disagree.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class TextLabel;

class TextMirror : public ComponentOf<TextMirror> {
 public:
  Ref<TextLabel> source;  // the label whose text is shown
  Ref<TextLabel> label;   // the label that shows it; the one on this object when not set

  // After the frame's updates, so a text written in them is shown in the same frame.
  void LateUpdate() override;
};

}  // namespace jb
