#pragma once
// SpriteButton: a sprite in the game world that acts as a button (the blender's start button).
//
// Every frame it tints its sprite when `isEnabled` changes, and, while enabled and while the game runs (time
// scale above 0), asks the physics which collider of the `layer` mask lies under the finger or the pointer
// press; when the answer is its own collider it raises `onClick`. A single finger resting or moving on the
// button clicks in every frame, so the owner disables the button on the first click. The collider should sit
// on a layer of its own; a trigger collider is queried with triggers included.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"

namespace jb {

class SpriteRenderer;
class Collider2D;

class SpriteButton : public ComponentOf<SpriteButton> {
 public:
  // ---- the owner's switch and the scene's settings
  bool isEnabled = true;  // written by the owner (the mixer)
  Color enabledColor = Color::white();
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  uint32_t layer = 0;  // the layers the tap test looks at
  Event<> onClick;     // raised on a tap; the blender's button calls Mixer::Mix

  // ---- found when first active
  Ref<SpriteRenderer> sprite;
  Ref<Collider2D> col2D;

  // ---- run-time state
  bool alreadyDisabled = false;  // the disabled tint is applied and not yet replaced by the enabled one

  // Finds the sprite renderer and the collider on its own object.
  void Start() override;
  // The tint on changes, then the tap test.
  void Update() override;

 private:
  void UpdateTint();
};

}  // namespace jb
