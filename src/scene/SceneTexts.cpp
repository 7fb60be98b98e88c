/*
 * Builds labels and buttons with an empty text, then passes the label to TextKey, which attaches
 * the translator that fills it from the key.
 */
#include "scene/SceneTexts.h"

#include <string>

#include "localisation/I18nLegacyTextTranslator.h"
#include "localisation/I18nTMPTextTranslator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RichTextLabel.h"

namespace jb {

TextLabel& UiTextKey(Scene& scene, const UiDef& def, std::string_view key, float fontSize, Color color) {
  return TextKey(UiLabel(scene, def, "", fontSize, color), key);
}

TintedButton& UiButtonKey(Scene& scene, const UiDef& def, std::string_view art, std::string_view key,
                          TextLabel** captionOut) {
  // Kept locally because the caption is needed for TextKey even when the caller passes no
  // captionOut.
  TextLabel* caption = nullptr;
  TintedButton& button = UiButton(scene, def, art, "", &caption);
  TextKey(*caption, key);
  if (captionOut) *captionOut = caption;
  return button;
}

TextLabel& TextKey(TextLabel& label, std::string_view key) {
  if (key.empty()) return label;  // no key: the label's text is the code's
  label.text.clear();
  // The label arrives as its base type, so its kind is tested at run time. No existing translator
  // is looked for, so key a label only once.
  if (dynamic_cast<RichTextLabel*>(&label))
    label.gameObject().AddComponent<I18nTMPTextTranslator>().textId = std::string(key);
  else
    label.gameObject().AddComponent<I18nLegacyTextTranslator>().textId = std::string(key);
  return label;
}

}  // namespace jb
