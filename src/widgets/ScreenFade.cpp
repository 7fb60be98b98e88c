#include "widgets/ScreenFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace jb {

void ScreenFade::FadeFromColour() {
  coverage_ = 1;
  Apply();
}

void ScreenFade::Update() {
  if (coverage_ <= 0) return;
  // Real time: a popup holding the game (the gift over the menu) must not hold the fade too.
  coverage_ = seconds > 0 ? std::max(0.0f, coverage_ - Time::unscaledDeltaTime() / seconds) : 0.0f;
  Apply();
}

void ScreenFade::Apply() {
  if (!cover) return;
  cover->color = {color.r, color.g, color.b, color.a * coverage_};
  cover->raycastTarget = false;
  cover->SetEnabled(coverage_ > 0);
}

}  // namespace jb
