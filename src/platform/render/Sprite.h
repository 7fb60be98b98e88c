#pragma once
// Sprite: a region of a texture with a pivot and a scale from texture pixels to world units.

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace jb {

struct Sprite {
  Texture texture;
  Rect region{};                // in the texture's natural pixels, top-left origin; empty = the whole texture
  Vector2 pivot{0.5f, 0.5f};    // normalised in the region, (0, 0) = bottom left
  float pixelsPerUnit = 100.0f;  // natural texture pixels per world unit

  static Sprite Load(std::string_view path, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});

  bool valid() const { return texture.valid(); }
  // The region actually used (the whole texture when `region` is empty).
  Rect sourceRect() const;
  // Width and height in world units.
  Vector2 worldSize() const;
};

}  // namespace jb
