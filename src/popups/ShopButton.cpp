#include "popups/ShopButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace jb {
namespace {

// The object's components of type T and those of its children shown in their own right, walked by each
// object's own switch: while the button is being shown its children are not yet counted as active.
template <class T> void CollectShown(const GameObject& object, std::vector<Ref<T>>& out) {
  for (T* c : object.GetComponents<T>()) out.emplace_back(c);
  for (const GameObject* child : object.children())
    if (child->activeSelf() && !child->isDestroying()) CollectShown(*child, out);
}

}  // namespace

void ShopButton::OnEnable() {
  AnimatedButton::OnEnable();
  texts.clear();
  images.clear();
  CollectShown(gameObject(), texts);
  CollectShown(gameObject(), images);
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
