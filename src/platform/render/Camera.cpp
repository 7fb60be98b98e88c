/*
 * Maps between world units and logical pixels with one scale and one centre, so the two point
 * conversions undo each other in x and y, and picks the camera to draw through.
 */
#include "platform/render/Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Letterbox.h"
#include "platform/render/RenderSystem.h"

namespace jb {

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  for (Camera* c : scene->FindObjectsOfType<Camera>())
    if (c->enabled() && !c->gameObject().isTemplate()) return c;
  return nullptr;
}

void Camera::Awake() { scene().System<RenderSystem>(); }

float Camera::pixelsPerUnit() const {
  // The floor keeps the division below finite for a zero, negative or NaN size. A size of 4.8
  // gives 1920 / 9.6 = 200 pixels per unit.
  const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return Letterbox::kLogicalHeight / (2 * size);
}

Vector2 Camera::viewCenter() const { return transform().position().xy(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 c = viewCenter();
  const float k = pixelsPerUnit();
  return {(world.x - c.x) * k + Letterbox::kLogicalWidth / 2, (world.y - c.y) * k + Letterbox::kLogicalHeight / 2, 0};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 c = viewCenter();
  const float k = pixelsPerUnit();
  return {(screen.x - Letterbox::kLogicalWidth / 2) / k + c.x, (screen.y - Letterbox::kLogicalHeight / 2) / k + c.y, 0};
}

}  // namespace jb
