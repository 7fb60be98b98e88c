#pragma once
// RecycleObjectOnTouch: on the large trigger area around the play area; whatever leaves it is destroyed.

#include "platform/core/Component.h"

namespace jb {

class RecycleObjectOnTouch : public ComponentOf<RecycleObjectOnTouch> {
 public:
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace jb
