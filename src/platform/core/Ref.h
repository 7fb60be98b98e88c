#pragma once
// Object: what every scene object and component shares (a name and a life token).
// Ref<T>: a non-owning reference that reads as absent once its target has been destroyed. Test it (`if (ref)`)
// or take get() (null when absent) where it may be absent; `*` and `->` on an absent one are a programmer's
// error (JB_ASSERT).

#include <memory>
#include <string>

#include "platform/core/Assert.h"

namespace jb {

class Object {
 public:
  Object() = default;
  // A copy is a new object: it gets its own life token, never the original's.
  Object(const Object& other) : name(other.name) {}
  Object& operator=(const Object& other) {
    name = other.name;
    return *this;
  }
  virtual ~Object() { life_->alive = false; }

  std::string name;

  // False from the moment the scene has destroyed the object (the end of the frame of Destroy).
  bool IsAlive() const { return life_->alive; }

 private:
  template <class T> friend class Ref;
  friend class Scene;
  struct Life {
    bool alive = true;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: absent
  Ref(T* target) : ptr_(target), life_(target ? Life(target) : nullptr) {}  // NOLINT: implicit like a pointer
  Ref(T& target) : Ref(&target) {}                                          // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(ptr_ ? Life(ptr_) : nullptr) {}  // NOLINT: upcast

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Target(); }
  T& operator*() const { return *Target(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* Target() const {
    T* target = get();
    JB_ASSERT(target || !ptr_, "a Ref was used after its target was destroyed; test it with `if (ref)` first");
    JB_ASSERT(target, "an absent Ref (never set) was used; test it with `if (ref)` first");
    return target;
  }
  static std::shared_ptr<Object::Life> Life(const Object* target) { return target->life_; }
  T* ptr_ = nullptr;
  std::shared_ptr<Object::Life> life_;
};

}  // namespace jb
