#pragma once
// RichTextLabel: a TextLabel whose text may colour and embolden parts inline:
//   "Add <color=#e94f37>3 strawberries</color> and <b>1 banana</b>"
// A malformed tag, or one that closes nothing, is shown as written.

#include "platform/ui/TextLabel.h"

namespace jb {

class RichTextLabel : public ComponentOf<RichTextLabel, TextLabel> {
 protected:
  bool parsesTags() const override { return true; }
};

}  // namespace jb
