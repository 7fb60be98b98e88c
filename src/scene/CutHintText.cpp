#include "scene/CutHintText.h"

#include "localisation/I18nLegacyTextTranslator.h"
#include "platform/core/Accessibility.h"

namespace jb {

void CutHintText::Follow() {
  if (!translator) return;
  const int easy = Accessibility::easySlicing ? 1 : 0;
  if (easy == shownEasy_) return;
  shownEasy_ = easy;
  translator->textId = easy ? kEasyKey : kSwipeKey;
  translator->SetText();  // before the translator's own start this writes nothing; its start then does
}

}  // namespace jb
