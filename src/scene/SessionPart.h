#pragma once
// The component behind one of the session's fields. The session holds the scene parts it drives by the
// interfaces it declares (Ref<PopupBase>, Ref<MixerBase>, ...); the scene builder, the program and the tests
// that know which component they put there reach it so: `SessionPart<EndLevelPopup>(gm.endLevelPopup)`.
// Absent while the field is absent or holds another component.

#include "platform/core/Ref.h"

namespace jb {

template <class T, class Base> T* SessionPart(const Ref<Base>& field) { return dynamic_cast<T*>(field.get()); }

}  // namespace jb
