#pragma once
// SpriteRenderer: draws a sprite at its object's transform. A rotation about the vertical axis
// (localEulerAngles.y, summed up the hierarchy) squashes the sprite horizontally by cos(y), as a card turning.

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace jb {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color = Color::white();  // tint, alpha included
  bool flipX = false, flipY = false;

  // The sprite's corners in world space (bottom left, bottom right, top right, top left).
  void WorldCorners(Vector2 out[4]) const;
  void Draw(RenderSystem& renderer, const Camera& camera) override;
};

}  // namespace jb
