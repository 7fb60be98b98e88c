#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/device/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace jb {

namespace {
template <class H> bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object itself or the nearest one above it with a handler of this kind.
template <class... H> GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if ((HasHandler<H>(*o) || ...)) return o;
  return nullptr;
}

// Calls every handler of this kind on the object. The list is taken first: a handler may add components, and
// one that hides the object or disables another handler stops the rest from being called.
template <class H, class F> void Execute(GameObject* object, F&& call) {
  if (!object || !object->IsAlive()) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

bool EventSystem::IsPointerOverUI() {
  Scene* scene = Scene::Current();
  EventSystem* system = scene ? scene->FindSystem<EventSystem>() : nullptr;
  return system && system->IsPointOverUI(Input::mousePosition());
}

bool EventSystem::IsPointOverUI(Vector2 point) const {
  const CanvasSystem* canvases = scene_.FindSystem<CanvasSystem>();
  return canvases && canvases->Raycast(point) != nullptr;
}

void EventSystem::OnTeardownBegin() {
  // Every object goes; a press or hover must not carry over into the rebuilt scene.
  hover_.Reset();
  pressRoot_.Reset();
  clickTarget_.Reset();
  dragTarget_.Reset();
  data_ = PointerEventData{};
  pressing_ = false;
  touchPress_ = false;
}

void EventSystem::BeginFrame() {
  const Vector2 position = Input::mousePosition();
  data_.delta = hasLastPosition_ ? position - lastPosition_ : Vector2{};
  data_.position = position;
  data_.button = 0;
  lastPosition_ = position;
  hasLastPosition_ = true;

  const CanvasSystem* canvases = scene_.FindSystem<CanvasSystem>();
  Graphic* hit = canvases ? canvases->Raycast(position) : nullptr;
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  data_.pointerCurrentRaycast = hitObject;
  // Bubbling starts at the hit unless a group above it is not interactable.
  GameObject* root = hitObject && CanvasGroup::IsInteractable(*hitObject) ? hitObject : nullptr;

  // A lifted finger hovers over nothing; a mouse that moves takes over from it.
  if (touchPress_ && !pressing_ && data_.delta != Vector2{}) touchPress_ = false;
  const bool lifted = touchPress_ && !pressing_ && !Input::GetMouseButtonDown(0);
  GameObject* hover = lifted ? nullptr : FindHandler<IPointerEnterHandler, IPointerExitHandler>(root);
  if (hover != hover_.get()) {
    GameObject* previous = hover_.get();
    hover_ = hover;
    Execute<IPointerExitHandler>(previous, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    Execute<IPointerEnterHandler>(hover, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
  }

  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  const bool held = Input::GetMouseButton(0);
  // A press from an earlier frame that was released (and perhaps pressed again) this frame ends first.
  if (up && pressing_) Release(root);
  if (down) Press(root);
  if (pressing_) UpdateDrag();
  // Released in the frame it was pressed, or the release was lost (focus changes reset the input).
  if (pressing_ && !held) Release(root);
  if (touchPress_ && !pressing_ && hover_) {
    GameObject* previous = hover_.get();
    hover_.Reset();
    Execute<IPointerExitHandler>(previous, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  }
}

void EventSystem::Press(GameObject* root) {
  pressing_ = true;
  touchPress_ = Input::touchCount() > 0;
  data_.pressPosition = data_.position;
  data_.pointerPressRaycast = data_.pointerCurrentRaycast;
  data_.dragging = false;
  pressRoot_ = root;
  GameObject* downTarget = FindHandler<IPointerDownHandler>(root);
  GameObject* clickTarget = FindHandler<IPointerClickHandler>(root);
  data_.pointerPress = downTarget ? downTarget : clickTarget;
  clickTarget_ = clickTarget;
  dragTarget_ = FindHandler<IBeginDragHandler, IDragHandler, IEndDragHandler>(root);
  lastDragPosition_ = data_.position;
  Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::UpdateDrag() {
  GameObject* target = dragTarget_.get();
  if (!target) return;
  if (!data_.dragging) {
    bool wantsThreshold = false;
    Execute<IDragHandler>(target, [&](IDragHandler& h) { wantsThreshold = wantsThreshold || h.UseDragThreshold(); });
    const float moved = (data_.position - data_.pressPosition).magnitude();
    if (moved <= 0 || (wantsThreshold && moved < dragThreshold)) return;
    data_.dragging = true;
    Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  } else if (data_.position == lastDragPosition_) {
    return;
  }
  lastDragPosition_ = data_.position;
  Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(GameObject* root) {
  pressing_ = false;
  GameObject* upTarget = FindHandler<IPointerUpHandler>(pressRoot_.get());
  Execute<IPointerUpHandler>(upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* clickTarget = clickTarget_.get();
  if (clickTarget && FindHandler<IPointerClickHandler>(root) == clickTarget)
    Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    Execute<IEndDragHandler>(dragTarget_.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.pointerPress.Reset();
  data_.pointerPressRaycast.Reset();
  pressRoot_.Reset();
  clickTarget_.Reset();
  dragTarget_.Reset();
}

}  // namespace jb
