#pragma once
// Camera: an orthographic view of the world onto the logical 1080 x 1920 screen.
// orthographicSize is half the view height in world units; 9.6 makes one unit 100 logical pixels.
// Screen points are Input's: logical pixels, origin bottom left, y up. The camera looks at its transform's
// position (x, y); its z rotation and scale are ignored.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jb {

class Camera : public ComponentOf<Camera> {
 public:
  float orthographicSize = 9.6f;

  // The camera the world is drawn through: the first enabled camera of the current scene, else none.
  static Camera* main();

  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z of the result is 0
  Vector3 WorldToScreenPoint(Vector3 world) const;   // z of the result is 0
  float pixelsPerUnit() const;
  // Makes sure the scene has a RenderSystem, so a scene with a camera draws.
  void Awake() override;  // logical pixels per world unit
  Vector2 viewCenter() const;
};

}  // namespace jb
