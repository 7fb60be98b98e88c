#pragma once
// ReadyGlow: a warm halo behind the blender that pulses while its tap button is enabled, so that a player sees
// the juice is ready to be mixed (a slightly brighter base alone goes unnoticed). It follows the button's
// switch every frame and pulses on real time; while the button is off the halo is not drawn.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class SpriteButton;
class SpriteRenderer;

class ReadyGlow : public ComponentOf<ReadyGlow> {
 public:
  Ref<SpriteButton> button;   // the blender's tap button
  Ref<SpriteRenderer> glow;   // the halo, drawn behind the blender's body
  float period = 1.0f;        // seconds of one pulse
  float minAlpha = 0.35f;
  float maxAlpha = 0.95f;
  float growth = 0.08f;       // how much larger the halo is at the top of a pulse

  void Start() override;
  void Update() override;
  // Whether the halo shows now.
  bool glowing() const { return glowing_; }

 private:
  float phase_ = 0;
  float baseScale_ = 1;
  bool glowing_ = false;
};

}  // namespace jb
