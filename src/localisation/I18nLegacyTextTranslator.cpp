#include "localisation/I18nLegacyTextTranslator.h"

#include "i18n/I18n.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

namespace jb {

void I18nLegacyTextTranslator::Start() {
  TextLabel* label = GetComponent<TextLabel>();
  // A rich label is a text label too, but it is the rich translator's to write.
  text = label && !dynamic_cast<RichTextLabel*>(label) ? label : nullptr;
  SetText();
}

void I18nLegacyTextTranslator::SetText() {
  if (!text) return;
  text->text = textId == "ISOCode" ? I18n::GetLanguage() : I18n::GetText(textId);
}

}  // namespace jb
