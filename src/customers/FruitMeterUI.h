#pragma once
// FruitMeterUI: one fruit kind's meter of the order being served, made from a template by the session.
// This first form shows the icon and keeps the target window; the bar comes with the meters' own work.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "session/GameRecords.h"

namespace jb {


class FruitMeterUI : public ComponentOf<FruitMeterUI> {
 public:
  Ref<Image> image;
  FruitType fruitType = FruitType::ManzanaRoja;
  float maximum = 1;
  float minAmmount = 0, maxAmmount = 0;  // the target window, as shares of `maximum`

  void UpdateImage(const std::string& spritePath);
  void SetTargetRange(float target, float range);
  void OnCloned(const CloneMap& map) override { map.Remap(image); }
};

}  // namespace jb
