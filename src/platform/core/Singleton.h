#pragma once
// Singleton<T>: the one instance of a component type in the scene, found or made on first use.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance().AddMoney(5, false);
//
// The cache is dropped when its object is destroyed (a scene reload destroys it), so the next call finds
// the new scene's instance. With none in the scene, a bare one is made on an object named
// "<qualified type name> (Singleton)".

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace jb {

template <class T>
class Singleton : public ComponentOf<T> {
 public:
  static T& Instance() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!instance_) {
      Scene* scene = Scene::Current();
      JB_ASSERT(scene, "Singleton::Instance: reached before any scene exists (or after it ended)");
      if (!scene) std::abort();  // the release build, without the message
      instance_ = scene->FindObjectOfType<T>();
      if (!instance_) {
        GameObject& holder = scene->Create({.name = QualifiedName() + " (Singleton)"});
        instance_ = &holder.AddComponent<T>();
      }
    }
    return *instance_;
  }
  // True while an instance is cached and alive; never creates one.
  static bool HasInstance() { return static_cast<bool>(instance_); }

 private:
  static std::string QualifiedName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
  }
  static inline std::mutex lock_;
  static inline Ref<T> instance_;
};

}  // namespace jb
