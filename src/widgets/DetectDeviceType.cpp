#include "widgets/DetectDeviceType.h"

#include "platform/core/GameObject.h"
#include "platform/device/Resources.h"
#include "platform/ui/RectTransform.h"

namespace jb {

void DetectDeviceType::Start() { ApplyFor(DeviceInfo::DeviceName()); }

bool DetectDeviceType::ApplyFor(std::string_view deviceName) {
  RectTransform* panel = panelToFix.get();
  if (!panel || !NeedsFix(deviceName)) return false;
  // The panel's pivot on screen, lowered, brought back into the space its offset is measured in (the
  // parent's), so that a scaled or turned parent still sees the panel drop by exactly 100 on screen.
  const Vector2 onScreen = panel->LocalToCanvas({0, 0});
  const Vector2 lowered{onScreen.x, onScreen.y - kDrop};
  Vector2 offset{0, -kDrop};
  if (const GameObject* parent = panel->gameObject().parent())
    if (const RectTransform* parentRect = RectTransform::Of(*parent))
      offset = parentRect->CanvasToLocal(lowered) - parentRect->CanvasToLocal(onScreen);
  // The layout offset, not the transform's: a panel's show and hide animations write the transform.
  panel->anchoredPosition = panel->anchoredPosition + offset;
  return true;
}

}  // namespace jb
