#include "widgets/TextMirror.h"

#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace jb {

void TextMirror::LateUpdate() {
  if (!label) label = GetComponent<TextLabel>();
  if (source && label && label->text != source->text) label->text = source->text;
}

}  // namespace jb
