#include "blending/SpriteButton.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace jb {
namespace {

// Where the player touches or presses this frame, in world coordinates; none when nobody does.
std::optional<Vector2> TestPoint() {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  std::optional<Vector2> point;
  // One finger counts wherever it is in its touch (just down, moving or resting); two or more do not.
  if (Input::touchCount() == 1) point = camera->ScreenToWorldPoint(Input::mousePosition()).xy();
  // A press in this frame wins over the touch.
  if (Input::GetMouseButtonDown(0)) point = camera->ScreenToWorldPoint(Input::mousePosition()).xy();
  return point;
}

}  // namespace

void SpriteButton::Start() {
  sprite = GetComponent<SpriteRenderer>();
  col2D = GetComponent<Collider2D>();
}

void SpriteButton::UpdateTint() {
  if (isEnabled && alreadyDisabled) {
    alreadyDisabled = false;
    if (sprite) sprite->color = enabledColor;
  } else if (!isEnabled && !alreadyDisabled) {
    alreadyDisabled = true;
    if (sprite) sprite->color = disabledColor;
  }
}

void SpriteButton::Update() {
  UpdateTint();
  if (!isEnabled || Time::timeScale() <= 0 || !col2D) return;
  // Without a finger or a press there is nothing to test: a button lying over the world origin must not
  // click by itself.
  const std::optional<Vector2> point = TestPoint();
  if (!point) return;
  const Collider2D* hit = Physics2D::OverlapPoint(*point, layer, col2D->isTrigger());
  if (hit && hit == col2D.get()) onClick.Invoke();
}

}  // namespace jb
