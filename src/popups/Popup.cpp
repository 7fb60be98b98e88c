#include "popups/Popup.h"

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace jb {

void Popup::Open() {
  CancelPendingClose();
  CutShortOtherHides();
  open_ = true;
  AddBackground();
  Time::SetTimeScale(0);
}

void Popup::Close(bool freezeTimeAfter) {
  freezeTime = freezeTimeAfter;
  Popup::Close();  // never a subclass's Close(), which may mean something else (the confirmation declines)
}

void Popup::Close() {
  PlayHide();
  RemoveBackground();
}

void Popup::CloseAnimationEnd() {
  FinishHide();
  if (!freezeTime) ResumeUnlessOpen(scene());
}

void Popup::FinishHide() {
  closing_ = false;
  open_ = false;
  if (m_background) scene().Destroy(*m_background);
  m_background.Reset();
  gameObject().SetActive(false);
}

bool Popup::AnyOpen(const Scene& scene) {
  for (const Popup* popup : scene.FindObjectsOfType<Popup>())
    if (popup->open_) return true;
  return false;
}

void Popup::ResumeUnlessOpen(const Scene& scene) {
  if (!AnyOpen(scene)) Time::SetTimeScale(1);
}

void Popup::OnDisable() {
  // Hidden without a close (a scene going away, a builder switching it off): it holds nothing any more.
  open_ = false;
  closing_ = false;
}

void Popup::CutShortOtherHides() {
  for (Popup* other : scene().FindObjectsOfType<Popup>())
    if (other != this && other->closing_) other->FinishHide();
}

void Popup::PlayHide() {
  closing_ = true;
  open_ = false;
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Hide");
}

void Popup::CancelPendingClose() {
  // A popup opened again while it hides (the shop coming back at once after a declined confirmation) must not
  // be hidden by the end of that hide: start its animation afresh, which drops the hide and its end event.
  if (closing_ && gameObject().activeInHierarchy()) {
    closing_ = false;
    if (Animator* animator = GetComponent<Animator>(); animator && animator->isActiveAndEnabled()) {
      animator->SetEnabled(false);
      animator->SetEnabled(true);
    }
  }
}

void Popup::AddBackground() {
  // The earlier background of this popup (still fading out while it hid) gives way to the new one, which
  // starts from its alpha so that the dimming does not flicker.
  float startAlpha = 0;
  if (m_background) {
    if (Image* old = m_background->GetComponent<Image>()) startAlpha = old->crossFadeAlpha();
    scene().Destroy(*m_background);
    m_background.Reset();
  }
  GameObject& background = scene().Create({.name = "PopupBackground"});
  m_background = background;
  // A plain-colour image: the same as a sprite of one pixel of this colour.
  Image& image = background.AddComponent<Image>();
  image.color = backgroundColor;
  image.CrossFadeAlpha(startAlpha, 0, true);
  image.CrossFadeAlpha(1, 0.4f, true);
  GameObject* canvas = scene().Find("CanvasUI");
  if (!canvas) return;
  background.transform.localScale = {1, 1, 1};
  RectTransform& rect = image.rectTransform();
  if (RectTransform* canvasRect = canvas->GetComponent<RectTransform>()) {
    rect.sizeDelta = {canvasRect->rect().width, canvasRect->rect().height};
  }
  background.SetParent(canvas, false);
  // Just behind the popup: the background takes the popup's place among the canvas's children.
  background.SetSiblingIndex(gameObject().GetSiblingIndex());
}

void Popup::RemoveBackground() {
  if (!m_background) return;
  if (Image* image = m_background->GetComponent<Image>()) image->CrossFadeAlpha(0, 0.2f, true);
}

}  // namespace jb
