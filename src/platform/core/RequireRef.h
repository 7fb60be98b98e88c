#pragma once
// RequireRef: a reference the scene must set, checked once at Start. When it is absent the component's step
// that needs it is skipped every frame; the warning says so once, naming the component and the field, so a
// scene that forgot to wire it is seen at once instead of a part that quietly does nothing.
//
//   void Glass::Start() { RequireRef(content, "Glass", "content"); }
//   void Mixer::Start() { RequireRefs("Mixer", content, "content", knifes, "knifes", glass, "glass"); }
//
// Optional references (a service the game may run without) are not checked.

#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace jb {

// True when `ref` is set; otherwise one warning and false.
template <class T>
bool RequireRef(const Ref<T>& ref, const char* component, const char* field) {
  if (ref) return true;
  Log::Warning(component, ": its reference '", field, "' is not set in the scene; what needs it will not happen");
  return false;
}

// The same for several references of one component, each followed by its field's name; true when all are set.
inline bool RequireRefs(const char*) { return true; }
template <class T, class... Rest>
bool RequireRefs(const char* component, const Ref<T>& ref, const char* field, const Rest&... rest) {
  const bool set = RequireRef(ref, component, field);
  return RequireRefs(component, rest...) && set;
}

}  // namespace jb
