/*
 * Works out which texture pixels a sprite uses and how large they are in the world.
 */
#include "platform/render/Sprite.h"

namespace jb {

Sprite Sprite::Load(std::string_view path, float pixelsPerUnit, Vector2 pivot) {
  return Sprite{.texture = Texture::Load(path), .region = {}, .pivot = pivot, .pixelsPerUnit = pixelsPerUnit};
}

Rect Sprite::sourceRect() const {
  if (region.width > 0 && region.height > 0) return region;
  const Vector2 s = texture.size();
  return {0, 0, s.x, s.y};
}

Vector2 Sprite::worldSize() const {
  const Rect r = sourceRect();
  // The lower bound avoids dividing by zero and stops a negative scale from giving a negative
  // size.
  const float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
  return {r.width / ppu, r.height / ppu};
}

}  // namespace jb
