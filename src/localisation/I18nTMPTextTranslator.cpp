#include "localisation/I18nTMPTextTranslator.h"

#include "i18n/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RichTextLabel.h"

namespace jb {

void I18nTMPTextTranslator::Start() {
  text = GetComponent<RichTextLabel>();
  SetText();
}

void I18nTMPTextTranslator::SetText() {
  if (!text) return;
  text->text = textId == "ISOCode" ? I18n::GetLanguage() : I18n::GetText(textId);
}

}  // namespace jb
