#pragma once
// CustomerExpression: the face drawn over a customer's picture on its card. The picture itself never changes
// (the satisfaction meter and the day's payout show it as it is); this overlay follows the card's mood and
// patience every frame: waiting while the patience lasts, impatient once it runs low, then happy, content or
// angry once the drink is judged, and angry when the customer gives up.

#include "customers/OrderUI.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace jb {

class CustomerExpression : public ComponentOf<CustomerExpression> {
 public:
  enum class Face { Waiting, Impatient, Happy, Angry };

  Ref<OrderUI> order;  // the card whose customer this is
  Ref<Image> image;    // drawn over the card's avatar, in the same rectangle
  Sprite happy, waiting, impatient, angry;

  // The face for a card's state: `judged` once the drink was tasted, `patience` the dial's value 1 to 0.
  static Face FaceFor(LevelOfAngry mood, bool judged, float patience);
  // The face the card shows now (Waiting without a card).
  Face Current() const;

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;

 private:
  const Sprite& SpriteOf(Face face) const;
};

}  // namespace jb
