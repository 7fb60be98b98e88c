/*
 * Draws a sprite as one textured quad placed by its object's transform and seen through the
 * camera. Draw projects the sprite's two edge vectors to the screen and picks a path:
 * perpendicular edges become a rotated rectangle, while skewed ones go through WorldCorners and
 * are drawn as triangles. Invalid, fully transparent, empty or edge-on sprites are dropped before
 * anything reaches the render system.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace jb {

void SpriteRenderer::WorldCorners(Vector2 out[4]) const {
  const Vector2 size = sprite.worldSize();
  const Matrix4x4 m = transform().localToWorldMatrix();
  const float x0 = -sprite.pivot.x * size.x, x1 = (1 - sprite.pivot.x) * size.x;
  const float y0 = -sprite.pivot.y * size.y, y1 = (1 - sprite.pivot.y) * size.y;
  out[0] = m.MultiplyPoint({x0, y0, 0}).xy();
  out[1] = m.MultiplyPoint({x1, y0, 0}).xy();
  out[2] = m.MultiplyPoint({x1, y1, 0}).xy();
  out[3] = m.MultiplyPoint({x0, y1, 0}).xy();
}

void SpriteRenderer::Draw(RenderSystem& renderer, const Camera& camera) {
  if (!sprite.valid() || color.a <= 0) return;
  const Vector2 size = sprite.worldSize();
  if (size.x <= 0 || size.y <= 0) return;
  const Matrix4x4 m = transform().localToWorldMatrix();
  const float k = camera.pixelsPerUnit();
  // The sprite's axes on screen; a turn about y shortens the x axis by cos(y).
  Vector2 ax = m.MultiplyVector({size.x, 0, 0}).xy() * k;
  Vector2 ay = m.MultiplyVector({0, size.y, 0}).xy() * k;
  const float w = ax.magnitude(), h = ay.magnitude();
  if (w < 1e-3f || h < 1e-3f) return;
  const Vector2 pivotScreen = camera.WorldToScreenPoint(transform().position()).xy();
  bool fx = flipX;
  Vector2 pivot = sprite.pivot;
  // A rotated rectangle cannot express a mirror image, so the x axis is turned back, the texture
  // flipped and the pivot reflected. With w = 100 and pivot.x = 0.25 the pivot becomes 0.75, so
  // the sprite reaches 75 pixels to the left of its pivot point and 25 to the right.
  if (Vector2::Cross(ax, ay) < 0) {  // mirrored (negative scale or turned past 90 degrees): flip instead
    ax = -ax;
    fx = !fx;
    pivot.x = 1 - pivot.x;
  }
  if (std::fabs(Vector2::Dot(ax, ay)) > 1e-3f * w * h) {
    // Skewed by a non-uniform parent scale: draw the quad as two triangles.
    Vector2 c[4];
    WorldCorners(c);
    const Rect src = sprite.sourceRect();
    const Vector2 nat = sprite.texture.size();
    float u0 = src.x / nat.x, u1 = (src.x + src.width) / nat.x, v0 = src.y / nat.y, v1 = (src.y + src.height) / nat.y;
    // Uses flipX rather than fx, because the world corners already carry the mirroring of the
    // matrix and fx would mirror twice.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vertex verts[4] = {
        {camera.WorldToScreenPoint(c[0]).xy(), color, {u0, v1}}, {camera.WorldToScreenPoint(c[1]).xy(), color, {u1, v1}},
        {camera.WorldToScreenPoint(c[2]).xy(), color, {u1, v0}}, {camera.WorldToScreenPoint(c[3]).xy(), color, {u0, v0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(sprite.texture, verts, idx);
    return;
  }
  TextureDraw d;
  d.texture = sprite.texture;
  d.source = sprite.region;
  d.dest = {pivotScreen.x - pivot.x * w, pivotScreen.y - pivot.y * h, w, h};
  d.rotation = std::atan2(ax.y, ax.x) * kRad2Deg;
  d.pivot = pivot;
  d.tint = color;
  d.flipX = fx;
  d.flipY = flipY;
  renderer.DrawTexture(d);
}

}  // namespace jb
