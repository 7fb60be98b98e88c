#pragma once
// I18nTMPTextTranslator: placed beside a label, it names a text key and, when first active, writes that
// key's text in the current language into the label on its own object. It serves rich labels; a plain
// label has a translator of its own kind. The key "ISOCode" writes the current language's code instead.

#include <string>

#include "platform/core/Component.h"

namespace jb {

class RichTextLabel;

class I18nTMPTextTranslator : public ComponentOf<I18nTMPTextTranslator> {
 public:
  std::string textId;  // the text's key, or "ISOCode"
  Ref<RichTextLabel> text;  // looked up on the own object when first active; may be absent

  // Writes the label's text now; call again after a change of language to refresh it.
  void SetText();
  void Start() override;
};

}  // namespace jb
