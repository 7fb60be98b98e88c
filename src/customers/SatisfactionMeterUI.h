#pragma once
// SatisfactionMeterUI: the meter of the drink's quality while the blender fills.
// This first form shows the customer's picture; the quality itself comes with the meter's own work.

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/render/Sprite.h"

namespace jb {


class SatisfactionMeterUI : public ComponentOf<SatisfactionMeterUI> {
 public:
  Ref<Image> avatarImage;

  // A new order is being served: show its customer's picture (none hides it).
  void ResetSatisfaction(const Sprite& avatar);
};

}  // namespace jb
