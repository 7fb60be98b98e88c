#pragma once
// Fixed labels of the scene whose text is a table key: a translator beside the label writes the key's text
// in the current language when the label first becomes active (so a label built hidden shows the language
// of the moment it is first shown).

#include <string_view>

#include "scene/SceneKit.h"

namespace jb {

// A label showing the text of `key`.
TextLabel& UiTextKey(Scene& scene, const UiDef& def, std::string_view key, float fontSize,
                     Color color = Color::black());
// A tinted button whose caption is the text of `key`.
TintedButton& UiButtonKey(Scene& scene, const UiDef& def, std::string_view art, std::string_view key,
                          TextLabel** captionOut = nullptr);
// Gives an existing label (a button's caption, a popup's title) the text of `key`; the translator matches the
// label's kind, rich or plain. An empty key leaves the label to the code that writes it.
TextLabel& TextKey(TextLabel& label, std::string_view key);

}  // namespace jb
