#include "customers/FruitMeterUI.h"

#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace jb {

void FruitMeterUI::UpdateImage(const std::string& spritePath) {
  if (image) image->sprite = Sprite::Load(spritePath);
}

void FruitMeterUI::SetTargetRange(float target, float range) {
  minAmmount = target / maximum - range / maximum;
  maxAmmount = target / maximum + range / maximum;
}

}  // namespace jb
