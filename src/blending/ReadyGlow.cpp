#include "blending/ReadyGlow.h"

#include <cmath>
#include <numbers>

#include "blending/SpriteButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace jb {

void ReadyGlow::Start() {
  if (glow) baseScale_ = glow->gameObject().transform.localScale.x;
}

void ReadyGlow::Update() {
  glowing_ = button && button->isActiveAndEnabled() && button->isEnabled;
  if (!glow) return;
  if (!glowing_) {
    phase_ = 0;
    glow->color.a = 0;
    return;
  }
  phase_ = std::fmod(phase_ + Time::unscaledDeltaTime() / std::max(period, 0.05f), 1.0f);
  // 0 at the start of a pulse, 1 at its middle: the halo comes up from dim rather than flashing on.
  const float wave = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase_);
  glow->color.a = minAlpha + (maxAlpha - minAlpha) * wave;
  const float scale = baseScale_ * (1.0f + growth * wave);
  glow->gameObject().transform.localScale = {scale, scale, 1};
}

}  // namespace jb
