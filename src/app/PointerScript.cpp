/*
 * Queues pointer states and plays them back one per call, oldest first. Press and Swipe only
 * append, so gestures queued together run one after another; nothing reaches the input until
 * PlayNext is called.
 */
#include "app/PointerScript.h"

#include "platform/device/Input.h"
#include "platform/ui/RectTransform.h"

namespace jb {

void PointerScript::Press(Vector2 screen) {
  // Moves there with the button up, so the press starts at this point.
  steps_.push_back({screen, false});
  steps_.push_back({screen, true});
  steps_.push_back({screen, false});
  steps_.push_back({screen, false});
}

void PointerScript::PressObject(const GameObject& uiObject) {
  const RectTransform* rect = RectTransform::Of(uiObject);
  if (!rect) return;
  Press(rect->LocalToCanvas(rect->rect().center()));
}

void PointerScript::Swipe(Vector2 from, Vector2 to) {
  steps_.push_back({from, false});
  steps_.push_back({from, true});
  steps_.push_back({Vector2::Lerp(from, to, 0.5f), true});
  steps_.push_back({to, true});
  steps_.push_back({to, false});
}

bool PointerScript::PlayNext() {
  if (steps_.empty()) return false;
  const Step step = steps_.front();
  steps_.pop_front();
  Input::SetPointerPosition(step.screen);
  Input::SetPointerButton(0, step.down);
  Input::SetTouchCount(step.down ? 1 : 0);
  return true;
}

}  // namespace jb
