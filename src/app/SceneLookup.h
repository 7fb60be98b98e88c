#pragma once
// SceneLookup: "the first active component of this type", as Scene::FindObjectOfType answers it, for a player
// that asks for the same few types several times a frame. A scene-wide look-up walks every component; this one
// keeps what it found (shown or hidden) and looks again only when one of them is gone or every kRefreshFrames
// frames, so an object made since then (an advert's overlay) is found at most that many frames late.

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace jb {

class SceneLookup {
 public:
  static constexpr int64_t kRefreshFrames = 15;

  explicit SceneLookup(Scene& scene) : scene_(scene) {}

  // Called once a frame, before the frame's look-ups.
  void NextFrame() { ++frame_; }

  template <class T> T* Active() {
    Entry& entry = entries_[std::type_index(typeid(T))];
    if (Stale(entry)) {
      entry.found.clear();
      for (T* c : scene_.FindObjectsOfType<T>(true)) entry.found.emplace_back(static_cast<Component*>(c));
      entry.frame = frame_;
      entry.searched = true;
    }
    for (const Ref<Component>& c : entry.found)
      if (c && c->gameObject().activeInHierarchy()) return static_cast<T*>(c.get());
    return nullptr;
  }

 private:
  struct Entry {
    std::vector<Ref<Component>> found;
    int64_t frame = 0;
    bool searched = false;
  };
  bool Stale(const Entry& entry) const {
    if (!entry.searched || frame_ - entry.frame >= kRefreshFrames) return true;
    for (const Ref<Component>& c : entry.found)
      if (!c) return true;
    return false;
  }

  Scene& scene_;
  int64_t frame_ = 0;
  std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace jb
