#pragma once
// SpawnerBase: what the session needs of Spawner, declared by the session and implemented by
// slicing/Spawner; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// Throws the fruit of the open order.
class SpawnerBase : public Component {
 public:
  // Switches throwing on or off.
  virtual void SetActive(bool isActive) = 0;
  // Takes away everything thrown that is still in the air.
  virtual void Clean() = 0;
};

}  // namespace jb
