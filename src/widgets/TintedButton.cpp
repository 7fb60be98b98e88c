#include "widgets/TintedButton.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace jb {

struct TintedButton::Tint {
  Ref<Image> image;
  float step = 0;     // added to red, green and blue at each step
  int remaining = 0;  // steps still to come
};

namespace {

void AddToChannels(Image& image, float amount) {
  image.color.r += amount;
  image.color.g += amount;
  image.color.b += amount;
}

}  // namespace

void TintedButton::OnPointerDown(PointerEventData& data) {
  if (data.button != 0 || isDisabled) return;
  m_pointerPressed = true;
  if (m_pointerInside) Press();
}

void TintedButton::OnPointerEnter(PointerEventData& data) {
  if (data.button != 0 || isDisabled) return;
  m_pointerInside = true;
  if (m_pointerPressed) Press();
}

void TintedButton::OnPointerExit(PointerEventData& data) {
  if (data.button != 0 || isDisabled) return;
  m_pointerInside = false;
  if (m_pointerPressed && isActiveAndEnabled()) Brighten();
}

void TintedButton::OnPointerUp(PointerEventData& data) {
  if (data.button != 0 || isDisabled) return;
  m_pointerPressed = false;
  if (m_pointerInside) {
    if (isActiveAndEnabled()) Brighten();
    m_OnClick.Invoke();
  }
}

void TintedButton::Update() {
  if (isDisabled) {
    // A press the button was switched off in the middle of is over: its release is ignored, and it must not
    // come back as a press of its own when the pointer next enters the re-enabled button.
    m_pointerPressed = false;
  }
  if (!disabledActivated && isDisabled) {
    disabledActivated = true;
    if (changeColors) SetColor(disabledColor);
  } else if (disabledActivated && !isDisabled) {
    disabledActivated = false;
    if (changeColors) SetColor(enabledColor);
  }
}

void TintedButton::SetColor(Color color) {
  // A tint under way was a change of the colour being replaced: its last steps would move the new one.
  for (const std::shared_ptr<Tint>& tint : tints_.items) tint->remaining = 0;
  tints_.items.clear();
  for (Image* image : Images()) image->color = color;
}

void TintedButton::OnDisable() {
  for (const std::shared_ptr<Tint>& tint : tints_.items) {
    if (Image* image = tint->image.get(); image && tint->remaining > 0)
      AddToChannels(*image, tint->step * static_cast<float>(tint->remaining));
    tint->remaining = 0;
  }
  tints_.items.clear();
}

void TintedButton::Press() {
  if (!isActiveAndEnabled()) return;
  AudioManager::Instance().Click(backSound);
  Darken();
}

void TintedButton::Darken() { StartTints(-kTintStep); }

void TintedButton::Brighten() { StartTints(kTintStep); }

void TintedButton::StartTints(float stepPerChannel) {
  std::erase_if(tints_.items, [](const std::shared_ptr<Tint>& t) { return t->remaining <= 0; });
  const int steps = static_cast<int>(std::lround(m_colorOffset / kTintStep));
  for (Image* image : Images()) {
    auto tint = std::make_shared<Tint>(Tint{.image = image, .step = stepPerChannel, .remaining = steps});
    tints_.items.push_back(tint);
    StartRoutine([](std::shared_ptr<Tint> t) -> Routine {
      while (t->remaining > 0) {
        --t->remaining;
        if (Image* target = t->image.get()) AddToChannels(*target, t->step);
        co_await WaitForSeconds{kTintStepSeconds};
      }
    }(tint));
  }
}

std::vector<Image*> TintedButton::Images() const { return gameObject().GetComponentsInChildren<Image>(); }

}  // namespace jb
