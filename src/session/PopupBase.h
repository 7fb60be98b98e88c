#pragma once
// PopupBase: what the session needs of Popup, declared by the session and implemented by
// popups/Popup, so every popup made from it; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// A popup window the session opens and closes.
class PopupBase : public Component {
 public:
  // Whoever opens a popup first shows its object, then calls Open().
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace jb
