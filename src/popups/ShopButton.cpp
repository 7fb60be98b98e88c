#include "popups/ShopButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace jb {

void ShopButton::OnEnable() {
  AnimatedButton::OnEnable();
  texts.clear();
  images.clear();
  for (TextLabel* text : gameObject().GetComponentsInChildren<TextLabel>()) texts.emplace_back(text);
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) images.emplace_back(image);
}

void ShopButton::Update() {
  AnimatedButton::Update();
  const Color textColor = isEnabled ? enabledTextColor : disabledTextColor;
  const Color imageColor = isEnabled ? enabledImageColor : disabledImageColor;
  for (const Ref<TextLabel>& text : texts)
    if (text) text->color = textColor;
  for (const Ref<Image>& image : images)
    if (image) image->color = imageColor;
}

}  // namespace jb
