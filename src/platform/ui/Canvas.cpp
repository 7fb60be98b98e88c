/*
 * Draws the graphics under a root canvas by walking its object tree afresh on each Draw. Only root
 * canvases register with CanvasSystem, since the walk also gathers the graphics of nested ones.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace jb {

namespace {
// Parents come before children and siblings keep their order, so later graphics paint over earlier
// ones. An inactive or dying object drops its whole subtree.
void Collect(const GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (const GameObject* child : object.children()) Collect(*child, out);
}
}  // namespace

Canvas* Canvas::Above(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// The search starts at the parent because Above would find this canvas on its own object.
bool Canvas::isRootCanvas() const {
  const GameObject* p = gameObject().parent();
  return !p || !Above(*p);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  Collect(gameObject(), out);
  return out;
}

void Canvas::Draw() {
  RenderSystem& renderer = scene().System<RenderSystem>();
  for (Graphic* g : GraphicsInDrawOrder())
    if (g->drawnColor().a > 0) g->Draw(renderer);
}

void Canvas::Awake() { RectTransform::Require(gameObject()); }

void Canvas::OnEnable() {
  if (!isRootCanvas()) return;
  scene().System<CanvasSystem>().Add(*this);
  scene().System<EventSystem>();  // the pointer reaches a canvas only through it
  registered_ = true;
}

// Relies on the flag rather than isRootCanvas, whose answer changes if the object gets another
// parent while enabled.
void Canvas::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* system = scene().FindSystem<CanvasSystem>()) system->Remove(*this);
}

}  // namespace jb
