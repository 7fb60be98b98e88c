#include "app/DayEnd.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "popups/EndLevelPopup.h"
#include "scene/SessionPart.h"
#include "session/GameManager.h"
#include "widgets/TintedButton.h"

namespace jb {

const GameManager* DayEnd::AfterFrame(Scene& scene) {
  if (!session_) session_ = scene.FindObjectOfType<GameManager>();
  const GameManager* gm = session_.get();
  if (!gm) return nullptr;
  if (!gm->endDay) {
    reported_ = false;
    return nullptr;
  }
  if (reported_) return nullptr;
  const EndLevelPopup* popup = SessionPart<EndLevelPopup>(gm->endLevelPopup);
  if (popup && popup->gameObject().activeInHierarchy()) {
    const TintedButton* next = popup->nextDayButton.get();
    if (!next || !next->gameObject().activeInHierarchy() || next->isDisabled) return nullptr;
  }
  reported_ = true;
  return gm;
}

bool DayEnd::Pending(Scene& scene) {
  if (!session_) session_ = scene.FindObjectOfType<GameManager>();
  const GameManager* gm = session_.get();
  return gm && gm->endDay && !reported_;
}

float DayEnd::Rating(const GameManager& gm) {
  if (gm.levelOrderCount <= 0) return 0.0f;
  return (static_cast<float>(gm.regularClients) * 0.5f + static_cast<float>(gm.happyClients)) /
         static_cast<float>(gm.levelOrderCount);
}

}  // namespace jb
