#pragma once
// RadialProgress: a customer's patience dial. The ring's fill follows `value` (1 full, 0 empty) and its
// colour is read from the gradient at `value`; the owner writes `value` (it may fall below 0: empty ring,
// the gradient's colour at 0).

#include "platform/core/Component.h"
#include "platform/render/Gradient.h"
#include "platform/ui/Image.h"

namespace jb {

class RadialProgress : public ComponentOf<RadialProgress> {
 public:
  Ref<Image> radialImage;  // a filled image, normally Radial360
  Gradient gradient;       // colour by value over 0..1
  float value = 1;

  // Writes the fill and colour to the ring now (also done every frame, after the owner's update).
  void Redraw();

  void LateUpdate() override { Redraw(); }
  void OnCloned(const CloneMap& map) override { map.Remap(radialImage); }

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
