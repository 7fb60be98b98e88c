#pragma once
// FruitMeterUI: one fruit kind's meter of the order being served, made from a template by the session for
// each kind of the recipe and destroyed when the customer leaves. The bar's target window is set once; its
// marker follows the kind's tally every frame.

#include <string>

#include "customers/RangedProgressUI.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "session/GameRecords.h"

namespace jb {

class FruitMeterUI : public ComponentOf<FruitMeterUI> {
 public:
  Ref<Image> image;                // the kind's icon
  Ref<RangedProgressUI> progress;  // the bar
  FruitType fruitType = FruitType::ManzanaRoja;
  float maximum = 1;  // the mass that fills the bar (the kind's FruitLimit)

  // Shows the kind's icon, given by the path of its picture.
  void UpdateImage(const std::string& spritePath);
  // The bar's window: (target - range) / maximum to (target + range) / maximum. Set `maximum` first.
  void SetTargetRange(float target, float range);

  void Update() override;
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
