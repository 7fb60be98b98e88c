#include "customers/SatisfactionMeterUI.h"

#include <cmath>

#include "customers/OrderUI.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"

namespace jb {

float SatisfactionMeterUI::QualityFor(int32_t lostSteps) {
  switch (lostSteps) {
    case 0: return 1.0f;
    case 1: return 0.75f;
    case 2: return 0.5f;
    case 3: return 0.25f;
    default: return lostSteps < 0 ? 1.0f : 0.0f;
  }
}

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
    const OrderUI* card = session.currentOrder->orderUI.get();
    picture->sprite = card ? card->avatarSprite() : Sprite{};
  }
  picture->gameObject().SetActive(true);
}

void SatisfactionMeterUI::Calculate() {
  if (!progress) return;
  GameManager& session = GameManager::Instance();
  if (!session.currentOrder || session.currentOrderClosed) return;
  const Order& order = *session.currentOrder;
  const float m = maximum;
  int32_t far = 0, near = 0, n = 0;
  for (const FruitAmmount& entry : order.ammounts) {
    bool inRecipe = false;
    if (order.recipe)
      for (const FruitAmmount& target : order.recipe->fruitAmmounts) inRecipe = inRecipe || target.fruit == entry.fruit;
    if (!inRecipe) continue;  // a kind asked for but not ordered has no target
    ++n;
    const float t = session.GetCurrentFruitTarget(entry.fruit);
    const float limit = session.GetCurrentFruitMaximum(entry.fruit);
    const float x = entry.ammount / m;
    const float lo = t / m - 1 / m;
    const float hi = t / m + 1 / m;
    if (x < lo * 0.5f)
      ++far;
    else if (x > hi + (limit - hi) * 0.5f)
      ++far;
    else if (x < lo || x > hi)
      ++near;
  }
  negativity = 0;
  if (n > 0) {
    if (far / n > 0) negativity = 2;
    if (near / n >= 1) negativity += 1;
  }
  if (order.hazzards > 0) negativity += static_cast<int32_t>(std::nearbyint(order.hazzards + 1));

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
