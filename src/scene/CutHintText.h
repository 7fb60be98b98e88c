#pragma once
// CutHintText: the first tutorial hint tells the player how to cut. With easy slicing on, a tap or a short drag
// on a fruit cuts it, so the hint says that instead of asking for a swipe; the setting may change in the
// settings popup while the hint shows, and the hint follows it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class I18nLegacyTextTranslator;

class CutHintText final : public ComponentOf<CutHintText> {
 public:
  static constexpr const char* kSwipeKey = "tutorial_cut";
  static constexpr const char* kEasyKey = "tutorial_cut_easy";

  Ref<I18nLegacyTextTranslator> translator;  // the hint label's; set by the scene

  void OnEnable() override { Follow(); }
  void Update() override { Follow(); }

 private:
  // Points the translator at the text for the slicing now in use, rewriting the label only on a change.
  void Follow();
  int shownEasy_ = -1;  // the setting the label was last written for; -1 before the first
};

}  // namespace jb
