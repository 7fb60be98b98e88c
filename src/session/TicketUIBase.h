#pragma once
// TicketUIBase: what the session needs of TicketUI, declared by the session and implemented by
// customers/TicketUI; the scene builder hands the component to the session (see GameManager.h).

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

// The order ticket with its number and price.
class TicketUIBase : public Component {
 public:
  virtual void SetOrder(int32_t number, float orderPrice) = 0;
  virtual void Hide() = 0;
};

}  // namespace jb
