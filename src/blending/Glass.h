#pragma once
// Glass: the glass in front of the blender. Its juice (`content`, a sprite shape with the same kind of
// three-layer juice material as the blender's) gets the juice picture when the blender pours; the vertical
// local scale of `content` is the level in the glass.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class Material;

class Glass : public ComponentOf<Glass> {
 public:
  // ---- configured in the scene
  Ref<GameObject> content;  // the glass's juice; its first material takes the picture the blender pours
  float maxCapacity = 3.5f;  // highest level of the glass

  // Sets the level to 1.3 times the amount poured so far, kept within 0 .. maxCapacity.
  void Fill(float ammount);
  // Empties the glass (level 0).
  void Clean();
  // The level now: the vertical local scale of `content` (0 without one).
  float level() const;
  // The juice material of `content`, or null without a sprite shape or a material.
  std::shared_ptr<Material> juiceMaterial() const;

  // Checks the scene's references (RequireRef).
  void Start() override;

 private:
  void SetLevel(float level);
};

}  // namespace jb
