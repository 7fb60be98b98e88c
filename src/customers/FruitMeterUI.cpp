#include "customers/FruitMeterUI.h"

#include "platform/core/RequireRef.h"
#include "platform/render/Sprite.h"
#include "session/GameManager.h"

namespace jb {

void FruitMeterUI::Start() {
  RequireRefs("FruitMeterUI", image, "image", progress, "progress");
}

void FruitMeterUI::UpdateImage(const std::string& spritePath) {
  if (image) image->sprite = Sprite::Load(spritePath);
}

void FruitMeterUI::SetTargetRange(float target, float range) {
  if (!progress) return;
  // Target 4, range 1 and maximum 10 give a window of 0.3 to 0.5.
  progress->minAmmount = target / maximum - range / maximum;
  progress->maxAmmount = target / maximum + range / maximum;
}

void FruitMeterUI::Update() {
  if (!progress) return;
  progress->ammount = GameManager::Instance().GetCurrentFruitTotal(fruitType) / maximum;
}

void FruitMeterUI::OnCloned(const CloneMap& map) {
  map.Remap(image);
  map.Remap(progress);
}

}  // namespace jb
