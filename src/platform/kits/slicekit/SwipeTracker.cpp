#include "platform/kits/slicekit/SwipeTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/slicekit/PolygonCut.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/Slicer.h"
#include "platform/render/Camera.h"
#include "platform/render/Trail.h"
#include "platform/ui/EventSystem.h"

namespace jb {

void SwipeTracker::Awake() {
  if (trail) return;
  trail = GetComponent<Trail>();
  if (!trail) {
    Trail& made = gameObject().AddComponent<Trail>();
    made.time = 0.2f;
    made.startWidth = 0.18f;
    made.endWidth = 0;
    made.sortingOrder = 100;
    trail = &made;
  }
  trail->followTransform = false;
  // The head of the trail is wherever the finger is in this frame, however little it moved: a trail that
  // waits for a few pixels of movement is seen to lag behind a slow finger.
  trail->minVertexDistance = std::min(trail->minVertexDistance, kTrailStep);
}

void SwipeTracker::Update() {
  const bool held = Input::GetMouseButton(0);
  if (Time::timeScale() <= 0) {
    // Held through a pause, the pointer starts nothing when the game goes on: only a new touch does.
    if (swiping_) EndSwipe();
    ignoring_ = ignoring_ || held;
    return;
  }
  const Camera* camera = Camera::main();
  if (camera && Input::GetMouseButtonDown(0)) {
    ignoring_ = EventSystem::IsPointerOverUI();
    if (!ignoring_) BeginSwipe(camera->ScreenToWorldPoint(Input::mousePosition()).xy());
  } else if (camera && held && swiping_) {
    MoveSwipe(camera->ScreenToWorldPoint(Input::mousePosition()).xy());
  }
  if (!held) {
    if (swiping_) EndSwipe();
    ignoring_ = false;
  }
}

void SwipeTracker::OnDisable() {
  if (swiping_) EndSwipe();
}

void SwipeTracker::BeginSwipe(Vector2 world) {
  swiping_ = true;
  crossings_.clear();
  last_ = start_ = current_ = world;
  cutsAtStart_ = cutCount_;
  if (trail) {
    trail->Clear();
    trail->AddPoint(world);
  }
}

void SwipeTracker::MoveSwipe(Vector2 world) {
  if (!swiping_) return;
  // Drawn in the frame of the movement, before the cuts it makes.
  if (trail) trail->AddPoint(world);
  current_ = world;
  if ((world - last_).sqrMagnitude() < minSampleDistance * minSampleDistance) return;
  TestSegment(last_, world);
  last_ = world;
}

void SwipeTracker::EndSwipe() {
  swiping_ = false;
  crossings_.clear();  // a path that came in and was lifted inside cuts nothing
  if (easySlicing && cutCount_ == cutsAtStart_ && (current_ - start_).sqrMagnitude() <= easyMaxDrag * easyMaxDrag &&
      EasyCut(start_, current_))
    ++cutCount_;
}

bool SwipeTracker::EasyCut(Vector2 from, Vector2 to) {
  Vector2 along = to - from;
  if (along.sqrMagnitude() < easyTapDrag * easyTapDrag) along = {1, 0};  // a tap cuts across
  for (Sliceable2D* s : scene().FindObjectsOfType<Sliceable2D>()) {
    if (!s->isActiveAndEnabled() || s->gameObject().isDestroying() || s->gameObject().isTemplate()) continue;
    const std::vector<Vector2> outline = s->LocalOutline();
    if (outline.empty()) continue;
    const Transform& t = s->transform();
    const Vector2 local = t.InverseTransformPoint(from).xy();
    if (!PolygonCut::Contains(outline, local)) continue;
    Vector2 centre{};
    for (const Vector2& p : outline) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(outline.size()));
    const Vector2 direction = t.InverseTransformPoint(from + along).xy() - local;
    if (direction.sqrMagnitude() < 1e-12f) continue;
    if (!Slicer::CutLocal(*s, centre, centre + direction).empty()) return true;
  }
  return false;
}

SwipeTracker::Crossing* SwipeTracker::Find(const Sliceable2D& target) {
  for (Crossing& c : crossings_)
    if (c.target.get() == &target) return &c;
  return nullptr;
}

void SwipeTracker::TestSegment(Vector2 from, Vector2 to) {
  std::erase_if(crossings_, [](const Crossing& c) { return !c.target || c.target->gameObject().isDestroying(); });
  // A snapshot: the pieces a cut makes are not tested against the segment that made them.
  for (Sliceable2D* s : scene().FindObjectsOfType<Sliceable2D>()) {
    if (!s->isActiveAndEnabled() || s->gameObject().isDestroying() || s->gameObject().isTemplate()) continue;
    const std::vector<Vector2> outline = s->LocalOutline();
    if (outline.empty()) continue;
    const Transform& t = s->transform();
    const Vector2 a = t.InverseTransformPoint(from).xy(), b = t.InverseTransformPoint(to).xy();
    const std::vector<float> hits = PolygonCut::Crossings(outline, a, b);
    Crossing* crossing = Find(*s);
    if (!crossing) {
      // Only a path that comes in over the edge counts: one that starts inside (or the target moving onto a
      // still finger) has not come in.
      if (hits.empty() || PolygonCut::Contains(outline, a)) continue;
      crossings_.push_back({s, a + (b - a) * hits.front()});
      crossing = &crossings_.back();
    }
    if (PolygonCut::Contains(outline, b)) continue;  // still inside
    // Out again: where it left this segment's way through the edge, or (the target moved away under the
    // finger) the point itself.
    const Vector2 exit = hits.empty() ? b : a + (b - a) * hits.back();
    const Vector2 entry = crossing->entry;
    std::erase_if(crossings_, [s](const Crossing& c) { return c.target.get() == s; });
    if ((exit - entry).sqrMagnitude() < 1e-8f) continue;
    if (!Slicer::CutLocal(*s, entry, exit).empty()) ++cutCount_;
  }
}

}  // namespace jb
