#pragma once
// StarsFillUIBase: what the session needs of StarsFillUI, declared by the session and implemented by
// customers/StarsFillUI; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// A row of stars filled to a rating of 0 to 1.
class StarsFillUIBase : public Component {
 public:
  float ammount = 0;  // written by the session
};

}  // namespace jb
