#pragma once
// ScreenFade: the change of screen between the menu and a day, as a colour that covers the whole canvas at
// once and fades away on real time, uncovering the new screen. It only covers: what the change does (the
// start of a day, the reload back to the menu and the save it makes) happens at the moment it always did, so
// the fade never changes the order of those steps. It never takes the pointer.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace jb {

class Image;

class ScreenFade : public ComponentOf<ScreenFade> {
 public:
  Ref<Image> cover;       // a full-canvas image, drawn over every screen
  Color color{1.0f, 0.93f, 0.79f, 1};
  float seconds = 0.45f;  // real time from the full colour to nothing

  // Covers the canvas in the colour now and starts the fade.
  void FadeFromColour();
  // How much of the colour is left (0: the fade is over).
  float coverage() const { return coverage_; }

  void Update() override;

 private:
  void Apply();
  float coverage_ = 0;
};

}  // namespace jb
