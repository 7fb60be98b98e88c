#pragma once
// PopupBase: what the session needs of Popup, declared by the session and implemented by
// popups/Popup, so every popup made from it; the scene builder hands the component to the session (see GameManager.h).

#include <cstdint>

#include "platform/core/Component.h"

namespace jb {

// A popup window the session opens and closes.
class PopupBase : public Component {
 public:
  // Whoever opens a popup first shows its object, then calls Open().
  virtual void Open() = 0;
  virtual void Close() = 0;
  // What the popup still owes the player when it is destroyed before the session (the gift's units not yet
  // given, the end-of-day tips not yet paid out): a save counts it as the player's.
  virtual float OwedMoney() const { return 0; }
  virtual int32_t OwedFruits() const { return 0; }
};

}  // namespace jb
