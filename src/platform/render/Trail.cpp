/*
 * Keeps timestamped points in the order they were added and turns them into a strip of triangles.
 * LateUpdate drops expired points, then records the object's position through AddPoint. Draw only
 * reads the list, and measures age on the same clock that stamped the points.
 */
#include "platform/render/Trail.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace jb {

double Trail::Now() const { return unscaledTime ? Time::unscaledTime() : Time::time(); }

void Trail::AddPoint(Vector2 world) {
  // Distance is measured from the stored head, which does not move here, so slow steps add up
  // until they earn a point.
  if (!points_.empty() && Vector2::Distance(points_.back().position, world) < minVertexDistance) {
    points_.back().born = Now();  // the head stays fresh while the object rests
    return;
  }
  points_.push_back({world, Now()});
}

void Trail::LateUpdate() {
  const double now = Now();
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (followTransform && emitting) AddPoint(transform().position().xy());
}

void Trail::Draw(RenderSystem& renderer, const Camera& camera) {
  // Two points are the least that make a segment, and this also keeps n - 1 and time from being
  // zero divisors below.
  if (points_.size() < 2 || time <= 0) return;
  const double now = Now();
  const float k = camera.pixelsPerUnit();
  const size_t n = points_.size();
  std::vector<Vertex> verts;
  verts.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // i = 0 is the oldest point: the thin, faded end.
    const float along = static_cast<float>(i) / static_cast<float>(n - 1);
    const float width = Lerp(endWidth, startWidth, along) * k;
    // With time 0.25, a point 0.1 s old keeps 0.6 of its alpha.
    const float fade = Clamp01(1.0f - static_cast<float>((now - points_[i].born) / time));
    Color c = Color::Lerp(endColor, startColor, along);
    c.a *= fade;
    // The end points stand in for their own missing neighbour.
    const Vector2 prev = points_[i == 0 ? 0 : i - 1].position, next = points_[std::min(i + 1, n - 1)].position;
    Vector2 dir = (next - prev).normalized();
    if (dir.sqrMagnitude() == 0) dir = {1, 0};
    const Vector2 normal{-dir.y, dir.x};
    const Vector2 s = camera.WorldToScreenPoint(points_[i].position).xy();
    verts.push_back({s + normal * (width / 2), c, {}});
    verts.push_back({s - normal * (width / 2), c, {}});
  }
  std::vector<int> indices;
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    // Points 0 and 1 own vertices 0 to 3, giving triangles 0,1,2 and 1,3,2.
    const int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
    indices.insert(indices.end(), {a, b, c, b, d, c});
  }
  renderer.DrawGeometry(Texture{}, verts, indices);
}

}  // namespace jb
