#include "widgets/AnimatedButton.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace jb {

void AnimatedButton::Start() {
  Component::Start();
  m_animator = GetComponent<Animator>();
}

void AnimatedButton::Update() {
  if (!isEnabled) {
    // A press the button was switched off in the middle of is over: its release is ignored, and it must not
    // come back as a press (and a click) when the pointer next enters the re-enabled button.
    m_pointerPressed = false;
  }
  if (pressed) {
    currentTime += Time::unscaledDeltaTime();
    if (currentTime > timeToRelease) {
      pressed = false;
      currentTime = 0;
    } else {
      scene().WakeWithin(timeToRelease - currentTime);
    }
  }
}

void AnimatedButton::OnPointerDown(PointerEventData& data) {
  if (data.button != 0 || !isEnabled) return;
  m_pointerPressed = true;
}

void AnimatedButton::OnPointerEnter(PointerEventData& data) {
  if (data.button != 0 || !isEnabled) return;
  m_pointerInside = true;
  if (m_pointerPressed) Press();
}

void AnimatedButton::OnPointerExit(PointerEventData& data) {
  if (data.button != 0 || !isEnabled) return;
  m_pointerInside = false;
  Unpress();
}

void AnimatedButton::OnPointerUp(PointerEventData& data) {
  if (data.button != 0 || !isEnabled) return;
  m_pointerPressed = false;
  Unpress();
  if (m_pointerInside) Press();
}

void AnimatedButton::OnPressedAnimationFinished() { m_OnClick.Invoke(); }

void AnimatedButton::ResetToNormalState() {
  if (m_animator) m_animator->Play("Normal");
}

void AnimatedButton::Press() {
  if (!m_animator && !pressed) {
    pressed = true;
    m_OnClick.Invoke();
  }
  if (!isActiveAndEnabled() || !isEnabled) return;
  if (m_animator && m_animator->IsInState("Normal")) {
    m_animator->Play("Pressed");
    m_pressedFrame = Time::frameCount();
  }
  AudioManager::Instance().Click(backSound);
}

void AnimatedButton::Unpress() {
  if (!isActiveAndEnabled() || !isEnabled || !m_animator || !m_animator->IsInState("Pressed")) return;
  // A lifted finger leaves the button in the frame of its release, right after the press: the pressed
  // animation has not been shown yet, and fading it out now would drop its click.
  if (m_pressedFrame == Time::frameCount()) return;
  m_animator->CrossFade("Unpressed", 0.3f);
}

}  // namespace jb
