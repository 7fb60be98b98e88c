#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "blending/Mixer.h"
#include "platform/core/Scene.h"
#include "platform/device/Input.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "popups/EndLevelPopup.h"
#include "popups/Popup.h"
#include "session/Fruit.h"
#include "session/GameManager.h"
#include "session/Hazzard.h"

namespace jb {
namespace {

Vector2 WorldToScreen(Vector2 world) {
  Camera* camera = Camera::main();
  return camera ? camera->WorldToScreenPoint({world.x, world.y, 0}).xy() : world;
}


// A fruit the autoplayer may cut: whole (not a piece), still sliceable, of a kind the recipe still needs.
bool WantsCut(const Fruit& fruit, const GameManager& gm) {
  if (!gm.currentOrder || !gm.currentOrder->recipe) return false;
  for (const FruitAmmount& target : gm.currentOrder->recipe->fruitAmmounts)
    if (target.fruit == fruit.fruitType) {
      for (const FruitAmmount& have : gm.currentOrder->ammounts)
        if (have.fruit == target.fruit) return have.ammount < target.ammount - 0.4f;
      return true;
    }
  return false;
}

// Every recipe kind is within the half-width of its target window, and the blender can mix.
bool ReadyToMix(const GameManager& gm) {
  if (!gm.currentOrder || !gm.currentOrder->recipe || gm.currentOrderClosed) return false;
  if (gm.currentOrder->currentAmmount < 2) return false;
  for (const FruitAmmount& target : gm.currentOrder->recipe->fruitAmmounts) {
    float have = 0;
    for (const FruitAmmount& a : gm.currentOrder->ammounts)
      if (a.fruit == target.fruit) have = a.ammount;
    if (std::fabs(have - target.ammount) > 0.6f) return false;
  }
  return true;
}

}  // namespace

// ---- the report ----------------------------------------------------------------------------------------

void DayReport::AfterFrame(Scene& scene) {
  GameManager* gm = scene.FindObjectOfType<GameManager>();
  if (!gm) return;
  if (!gm->endDay) {
    reported_ = false;
    return;
  }
  if (reported_) return;
  // The payout is complete when the end-of-day popup offers its buttons again (its tips are paid by then).
  const EndLevelPopup* popup = gm->endLevelPopup.get();
  if (popup && popup->nextDayButton && !popup->nextDayButton->activeSelf()) return;
  reported_ = true;
  gm->SaveProgress(false);
  ++daysEnded_;
  served_ += gm->happyClients + gm->regularClients;
  happy_ += gm->happyClients;
  normal_ += gm->regularClients;
  const float rating = gm->levelOrderCount > 0
                           ? (static_cast<float>(gm->regularClients) * 0.5f + static_cast<float>(gm->happyClients)) /
                                 static_cast<float>(gm->levelOrderCount)
                           : 0.0f;
  std::fprintf(out_, "day=%d orders=%d happy=%d normal=%d rating=%.2f earnings=%.2f money=%.2f fruit=%d step=%d\n",
               gm->Day(), gm->levelOrderCount, gm->happyClients, gm->regularClients, static_cast<double>(rating),
               static_cast<double>(gm->LevelEarnings()), static_cast<double>(gm->Money()), gm->FruitAmmount(),
               gm->TutorialStep());
  std::fflush(out_);
}

void DayReport::PrintSummary(Scene& scene) const {
  const GameManager* gm = scene.FindObjectOfType<GameManager>();
  std::fprintf(out_, "summary: days=%lld served=%lld happy=%lld normal=%lld money=%.2f fruit=%d\n",
               static_cast<long long>(daysEnded_), static_cast<long long>(served_), static_cast<long long>(happy_),
               static_cast<long long>(normal_), gm ? static_cast<double>(gm->Money()) : 0.0,
               gm ? gm->FruitAmmount() : 0);
  std::fflush(out_);
}

// ---- the player ----------------------------------------------------------------------------------------

void Autoplay::Press(Vector2 screen) {
  script_.push_back({screen, true});
  script_.push_back({screen, false});
  script_.push_back({screen, false});
}

void Autoplay::PressObject(const GameObject& uiObject) {
  const RectTransform* rect = RectTransform::Of(uiObject);
  if (!rect) return;
  Press(rect->LocalToCanvas(rect->rect().center()));
}

void Autoplay::Swipe(Vector2 fromWorld, Vector2 toWorld) {
  const Vector2 a = WorldToScreen(fromWorld), b = WorldToScreen(toWorld);
  script_.push_back({a, false});
  script_.push_back({a, true});
  script_.push_back({Vector2::Lerp(a, b, 0.5f), true});
  script_.push_back({b, true});
  script_.push_back({b, false});
  ++swipes_;
}

bool Autoplay::HandlePopups(GameManager& gm) {
  // The end-of-day popup: continue once its buttons are offered.
  if (EndLevelPopup* end = gm.endLevelPopup.get(); end && end->gameObject().activeInHierarchy()) {
    if (end->nextDayButton && end->nextDayButton->activeInHierarchy()) PressObject(*end->nextDayButton);
    return true;
  }
  // Any other popup: its close control.
  for (Popup* popup : scene_.FindObjectsOfType<Popup>()) {
    if (popup == gm.endLevelPopup.get()) continue;
    std::vector<RectTransform*> rects = popup->gameObject().GetComponentsInChildren<RectTransform>();
    for (RectTransform* r : rects)
      if (r->gameObject().name == "CloseButton") {
        PressObject(r->gameObject());
        return true;
      }
    return true;  // a popup without a close control: wait for it
  }
  return false;
}

bool Autoplay::PlayOrder(GameManager& gm) {
  if (!gm.currentOrder || gm.currentOrderClosed) return false;
  Mixer* mixer = gm.mixer.get();
  if (mixer && ReadyToMix(gm) && lastMixOrder_ != gm.currentOrder->ID + 1000 * gm.Order()) {
    lastMixOrder_ = gm.currentOrder->ID + 1000 * gm.Order();
    Press(WorldToScreen(mixer->transform().position().xy()));
    ++taps_;
    return true;
  }
  if (!mixer) return false;
  const Vector2 blender = mixer->transform().position().xy();
  // The best fruit to cut: falling, over the blender, of a kind still needed, with no hazard near the swipe.
  std::vector<Hazzard*> hazards = scene_.FindObjectsOfType<Hazzard>();
  for (Fruit* fruit : scene_.FindObjectsOfType<Fruit>()) {
    GameObject& obj = fruit->gameObject();
    if (obj.isDestroying() || !WantsCut(*fruit, gm)) continue;
    const Sliceable2D* sliceable = obj.GetComponent<Sliceable2D>();
    if (!sliceable || !sliceable->isActiveAndEnabled()) continue;  // a piece, or a fruit already cut
    const Rigidbody2D* body = obj.GetComponent<Rigidbody2D>();
    if (!body) continue;
    const Vector2 p = obj.transform.position().xy();
    if (std::fabs(p.x - blender.x) > 0.9f || p.y < blender.y + 3.0f || p.y > blender.y + 9.0f) continue;
    if (body->velocity().y > 1.0f) continue;
    const Vector2 from{p.x - 1.4f, p.y + 0.15f}, to{p.x + 1.4f, p.y - 0.15f};
    bool hazardNear = false;
    for (Hazzard* h : hazards) {
      const Vector2 hp = h->transform().position().xy();
      if (std::fabs(hp.y - p.y) < 1.0f && hp.x > from.x - 0.6f && hp.x < to.x + 0.6f) hazardNear = true;
    }
    if (hazardNear) continue;
    Swipe(from, to);
    return true;
  }
  return false;
}

void Autoplay::BeforeFrame() {
  if (!script_.empty()) {
    const PointerStep step = script_.front();
    script_.pop_front();
    Input::SetPointerPosition(step.screen);
    Input::SetPointerButton(0, step.down);
    Input::SetTouchCount(step.down ? 1 : 0);
    return;
  }
  if (cooldownFrames_ > 0) {
    --cooldownFrames_;
    return;
  }
  GameManager* gm = scene_.FindObjectOfType<GameManager>();
  if (!gm || scene_.reloadPending()) return;
  if (HandlePopups(*gm)) {
    cooldownFrames_ = 20;
    return;
  }
  if (gm->mainMenu) {
    if (GameObject* start = scene_.Find("StartButton")) PressObject(*start);
    cooldownFrames_ = 30;
    return;
  }
  if (PlayOrder(*gm)) cooldownFrames_ = 4;
}

}  // namespace jb
