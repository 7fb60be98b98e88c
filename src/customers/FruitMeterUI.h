#pragma once
// FruitMeterUI: one fruit kind's meter of the order being served, made from a template by the session for
// each kind of the recipe and destroyed when the customer leaves. The bar's target window is set once; its
// marker follows the kind's tally every frame.

#include <string>

#include "customers/RangedProgressUI.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "records/GameRecords.h"
#include "session/FruitMeterUIBase.h"

namespace jb {

class FruitMeterUI : public ComponentOf<FruitMeterUI, FruitMeterUIBase> {
 public:
  Ref<Image> image;                // the kind's icon
  Ref<RangedProgressUI> progress;  // the bar

  // Shows the kind's icon, given by the path of its picture.
  void UpdateImage(const std::string& spritePath) override;
  // The bar's window: (target - range) / maximum to (target + range) / maximum. Set `maximum` first.
  void SetTargetRange(float target, float range) override;

  void Update() override;
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
