#pragma once
// DetectDeviceType: a layout fix for one family of phones. When first active it reads the device's name and,
// when the name holds "S10" (case-sensitive, anywhere), lowers `panelToFix` by 100 canvas units on screen.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace jb {

class RectTransform;

class DetectDeviceType : public ComponentOf<DetectDeviceType> {
 public:
  Ref<RectTransform> panelToFix;  // set in the scene

  static constexpr float kDrop = 100;  // canvas units the panel is lowered by

  // Reads the device name from the platform and applies the fix.
  void Start() override;
  // The fix for a device of this name: lowers the panel when the name needs it. Returns whether it did.
  bool ApplyFor(std::string_view deviceName);
  static bool NeedsFix(std::string_view deviceName) { return deviceName.find("S10") != std::string_view::npos; }
};

}  // namespace jb
