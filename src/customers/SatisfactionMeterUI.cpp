#include "customers/SatisfactionMeterUI.h"

#include "platform/ui/Image.h"

namespace jb {

void SatisfactionMeterUI::ResetSatisfaction(const Sprite& avatar) {
  if (!avatarImage) return;
  avatarImage->sprite = avatar;
  avatarImage->gameObject().SetActive(avatar.valid());
}

}  // namespace jb
