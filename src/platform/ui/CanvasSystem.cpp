#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiAnimationBindings.h"

namespace jb {

CanvasSystem::CanvasSystem(Scene& scene) : scene_(scene) { UiAnimationBindings::RegisterAll(); }

// The canvases removed their overlays when they were disabled; the renderer may already be gone here.
CanvasSystem::~CanvasSystem() = default;

void CanvasSystem::Register(Entry& entry) {
  Canvas* canvas = entry.canvas.get();
  entry.order = canvas->sortingOrder;
  entry.sequence = nextSequence_++;
  Ref<Canvas> ref = entry.canvas;
  entry.overlay = scene_.System<RenderSystem>().AddOverlay(entry.order, [ref] {
    if (Canvas* c = ref.get()) c->Draw();
  });
}

void CanvasSystem::Unregister(Entry& entry) {
  if (auto* renderer = scene_.FindSystem<RenderSystem>()) renderer->RemoveOverlay(entry.overlay);
  entry.overlay = 0;
}

void CanvasSystem::Add(Canvas& canvas) {
  for (const Entry& e : entries_)
    if (e.canvas.get() == &canvas) return;
  entries_.push_back({.canvas = Ref<Canvas>(canvas)});
  Register(entries_.back());
}

void CanvasSystem::Remove(Canvas& canvas) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].canvas.get() == &canvas) {
      Unregister(entries_[i]);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void CanvasSystem::Animate() {
  // Forget canvases destroyed without a disable (a torn-down scene), and re-place re-ordered ones.
  std::erase_if(entries_, [this](Entry& e) {
    if (e.canvas) return false;
    Unregister(e);
    return true;
  });
  for (Entry& e : entries_)
    if (e.canvas->sortingOrder != e.order) {
      Unregister(e);
      Register(e);
    }
}

std::vector<Canvas*> CanvasSystem::CanvasesInDrawOrder() const {
  std::vector<const Entry*> sorted;
  for (const Entry& e : entries_)
    if (e.canvas) sorted.push_back(&e);
  // The live sortingOrder, so a canvas raised during this frame catches the pointer at once (its overlay
  // moves before drawing); equal orders stay in registration order, as the renderer keeps them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
    const int oa = a->canvas->sortingOrder, ob = b->canvas->sortingOrder;
    return oa != ob ? oa < ob : a->sequence < b->sequence;
  });
  std::vector<Canvas*> out;
  for (const Entry* e : sorted) out.push_back(e->canvas.get());
  return out;
}

Graphic* CanvasSystem::Raycast(Vector2 point) const {
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const std::vector<Graphic*> graphics = (*it)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->IsRaycastHit(point)) return *g;
  }
  return nullptr;
}

}  // namespace jb
