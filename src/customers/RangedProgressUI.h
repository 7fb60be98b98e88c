#pragma once
// RangedProgressUI: a bar from 0 to 1 with a target window. A slider marks the value; two shadings on each
// side mark the zones a little off (outside the window) and far off (the outer half of those zones); an
// optional mark shows the window's middle, the amount aimed at.
// The owner writes the three values; the bar only draws them, once a frame.

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace jb {

class RangedProgressUI : public ComponentOf<RangedProgressUI> {
 public:
  Ref<Image> leftProgress1;   // filled from the left edge up to minAmmount: too little
  Ref<Image> leftProgress2;   // up to half of minAmmount: far too little
  Ref<Image> rightProgress1;  // filled from the right edge over 1 - maxAmmount: too much
  Ref<Image> rightProgress2;  // over half of that: far too much
  Ref<Slider> slider;         // range 0 to 1; its value is ammount
  Ref<RectTransform> targetMark;  // optional: placed across the bar at the middle of the window
  float minAmmount = 0;
  float maxAmmount = 1;
  float ammount = 0;

  // Where the target mark stands across the bar, 0 to 1: the middle of the window, clamped to the bar.
  float TargetPosition() const;

  // Writes the fields to the images and the slider now (also done every frame, after the owners' updates).
  void Redraw();

  void LateUpdate() override { Redraw(); }
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
