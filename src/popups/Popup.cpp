#include "popups/Popup.h"

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace jb {

void Popup::Open() {
  AddBackground();
  Time::SetTimeScale(0);
}

void Popup::Close(bool freezeTimeAfter) {
  freezeTime = freezeTimeAfter;
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Hide");
  RemoveBackground();
}

void Popup::Close() {
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Hide");
  RemoveBackground();
}

void Popup::CloseAnimationEnd() {
  if (m_background) scene().Destroy(*m_background);
  m_background.Reset();
  gameObject().SetActive(false);
  if (!freezeTime) Time::SetTimeScale(1);
}

void Popup::AddBackground() {
  GameObject& background = scene().Create({.name = "PopupBackground"});
  m_background = background;
  // A plain-colour image: the same as a sprite of one pixel of this colour.
  Image& image = background.AddComponent<Image>();
  image.color = backgroundColor;
  image.CrossFadeAlpha(0, 0, true);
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
