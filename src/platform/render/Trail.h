#pragma once
// Trail: a tapered ribbon through the recent positions of its object (or through points fed to it), from
// startWidth at the newest point to endWidth at the oldest, each point fading out over `time` seconds.
// Ages in real time by default (a swipe trail must show while game time is held).

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace jb {

class Trail : public ComponentOf<Trail, Renderer> {
 public:
  float time = 0.25f;  // seconds a point lives
  float startWidth = 0.3f, endWidth = 0;  // world units
  Color startColor = Color::white(), endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;  // world units between recorded points
  bool followTransform = true;      // record the object's position every LateUpdate
  bool emitting = true;
  bool unscaledTime = true;

  // Adds a point now (world space).
  void AddPoint(Vector2 world);
  void Clear() { points_.clear(); }
  int pointCount() const { return static_cast<int>(points_.size()); }

  void LateUpdate() override;
  void OnDisable() override { Clear(); }
  void Draw(RenderSystem& renderer, const Camera& camera) override;

 private:
  struct Point {
    Vector2 position;
    double born;
  };
  std::vector<Point> points_;
  double Now() const;
};

}  // namespace jb
