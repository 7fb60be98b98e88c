#include "customers/SatisfactionMeterUI.h"

#include <cmath>

#include "customers/OrderUI.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"
#include "session/Satisfaction.h"

namespace jb {

float SatisfactionMeterUI::QualityFor(int32_t lostSteps) { return SatisfactionQuality(lostSteps); }

void SatisfactionMeterUI::Start() {
  RequireRefs("SatisfactionMeterUI", image ? image : avatarImage, "image", progress, "progress",
              ticketAnimator, "ticketAnimator");
  ResetSatisfaction();
}

Image* SatisfactionMeterUI::PictureImage() const { return image ? image.get() : avatarImage.get(); }

void SatisfactionMeterUI::ResetSatisfaction(const Sprite& avatar) {
  Image* picture = PictureImage();
  if (!picture || !progress) return;
  negativity = 0;
  progress->ammount = 0.5f;
  if (avatar.valid()) {
    picture->sprite = avatar;
  } else {
    const GameManager& session = GameManager::Instance();
    if (!session.currentOrder) return;
    const OrderUIBase* card = session.CardFor(*session.currentOrder);
    picture->sprite = card ? card->avatarSprite() : Sprite{};
  }
  picture->gameObject().SetActive(true);
}

void SatisfactionMeterUI::Calculate() {
  if (!progress) return;
  GameManager& session = GameManager::Instance();
  if (!session.currentOrder || session.currentOrderClosed) return;
  negativity = session.LostSatisfactionSteps(maximum);

  const float quality = QualityFor(negativity);
  const float previous = progress->ammount;
  progress->ammount = quality;
  session.currentOrder->satisfactionLevel = quality;
  if (previous > quality && ticketAnimator) ticketAnimator->SetTrigger("SatisfactionHurt");
}

void SatisfactionMeterUI::OnCloned(const CloneMap& map) {
  map.Remap(image);
  map.Remap(progress);
  map.Remap(ticketAnimator);
  map.Remap(avatarImage);
}

}  // namespace jb
