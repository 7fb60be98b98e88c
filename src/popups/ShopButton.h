#pragma once
// ShopButton: an offer's button in the fruit shop. An AnimatedButton that, every frame, colours all its texts
// and images by whether it is enabled, so an offer the player cannot afford looks switched off.
//
// The texts and images are those on its object and its active children, collected each time it is enabled
// (its own background included).

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "widgets/AnimatedButton.h"

namespace jb {

class TextLabel;
class Image;

class ShopButton : public ComponentOf<ShopButton, AnimatedButton> {
 public:
  // ---- set in the scene
  Color enabledTextColor = Color::white();
  Color disabledTextColor{0.85f, 0.85f, 0.85f, 1};
  Color enabledImageColor = Color::white();
  Color disabledImageColor{0.55f, 0.55f, 0.55f, 1};

  // ---- collected at each enable
  std::vector<Ref<TextLabel>> texts;
  std::vector<Ref<Image>> images;

  // Collects the texts and images below the button.
  void OnEnable() override;
  // The animated button's frame step, then the colours of the enabled state.
  void Update() override;
};

}  // namespace jb
