#pragma once
// MixerBase: what the session needs of Mixer, declared by the session and implemented by
// blending/Mixer; the scene builder hands the component to the session (see GameManager.h).

#include "platform/core/Component.h"

namespace jb {

// The blender's mix button.
class MixerBase : public Component {
 public:
  virtual void SetEnableMix(bool enabled) = 0;
  virtual bool mixEnabled() const = 0;
};

}  // namespace jb
