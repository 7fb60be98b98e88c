#include "platform/core/GameObject.h"

#include <algorithm>
#include <limits>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace jb {

GameObject::GameObject(Scene& scene, std::string objectName) : scene_(&scene) {
  name = std::move(objectName);
  transform.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  if (isTemplate_) return;
  scene_->Register(c);
  if (activeInHierarchy_ && !scene_->building_ && !destroying_) scene_->Activate(c);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (isTemplate_) return;
  RefreshActiveInHierarchy(!scene_->building_);
}

// Recomputes activeInHierarchy for this subtree; with runHooks, runs OnEnable/OnDisable where it changes.
void GameObject::RefreshActiveInHierarchy(bool runHooks) {
  const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true) && !isTemplate_;
  // An unchanged result ends the walk, since children depend on this object only through this
  // flag. Switching off an object under a hidden parent therefore changes activeSelf_ but runs no
  // hooks.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (runHooks && !destroying_) {
    if (now) {
      // Indexing with a fresh size() lets a hook add components, which may reallocate the vector
      // and would invalidate iterators.
      for (size_t i = 0; i < components_.size(); ++i) scene_->Activate(*components_[i]);
    } else {
      for (size_t i = 0; i < components_.size(); ++i) {
        scene_->StopRoutines(*components_[i]);
        scene_->Deactivate(*components_[i]);
      }
    }
  }
  // Children may change while hooks run; walk a snapshot of live ones.
  std::vector<GameObject*> snapshot = children_;
  // The pointer is looked up in the current list before it is used, so a child that a hook moved
  // elsewhere is skipped.
  for (GameObject* child : snapshot)
    if (std::find(children_.begin(), children_.end(), child) != children_.end())
      child->RefreshActiveInHierarchy(runHooks);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    JB_ASSERT(p != this, "SetParent: the new parent is this object or one of its children (a cycle)");
  const Vector3 worldPos = transform.position();
  const Vector3 worldEuler = transform.eulerAngles();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = newParent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.SetEulerAngles(worldEuler);
  }
  if (!isTemplate_) RefreshActiveInHierarchy(!scene_->building_);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  // Taking the object out first makes index count places in the list without it. In A, B, C,
  // moving A to 1 gives B, A, C; an index of 9 is clamped to 2, the end.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + clamped, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

}  // namespace jb
