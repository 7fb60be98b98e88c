// GameManager: the fruit tally of the open order, its targets and maxima, and the fruit meters.

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "session/GameManager.h"
#include "session/Satisfaction.h"

namespace jb {
namespace {

// Towards zero, to three decimals, so a piece that enters and leaves again restores the amount exactly.
float Truncate3(float a) { return static_cast<float>(static_cast<int64_t>(a * 1000.0f)) / 1000.0f; }

// The pointer leads into the list itself and is invalid once the list grows, so use it before
// adding an entry. Null means the kind is not listed.
jb::FruitAmmount* FindEntry(std::vector<jb::FruitAmmount>& list, FruitType kind) {
  for (auto& e : list)
    if (e.fruit == kind) return &e;
  return nullptr;
}

}  // namespace

void GameManager::UpdateOrder(FruitType kind, float amount) {
  // Pieces may still leave the blender after the order was closed or dropped.
  if (currentOrderClosed || !currentOrder) return;
  jb::Order& order = *currentOrder;
  if (kind == FruitType::Hazzard) {
    order.hazzards += amount;
    order.currentAmmount += amount * 0.5f;
  } else {
    const float t = Truncate3(amount);
    jb::FruitAmmount* entry = FindEntry(order.ammounts, kind);
    if (!entry) entry = FindEntry(order.wrongAmmounts, kind);
    if (entry)
      entry->ammount += t;
    else
      order.wrongAmmounts.push_back({kind, t});
    order.currentAmmount += amount;
  }
  if (mixer) mixer->SetEnableMix(order.currentAmmount >= 2);

  SetHint(step1Cut, false);
  if (tutorialStep_ == 2) {
    if (order.currentAmmount > 1.5f) SetHint(step2FruitMeter, true);
    if (order.currentAmmount > 3) {
      tutorialStep_ = 3;
      SetHint(step2FruitMeter, false);
    }
  }
  if (order.hazzards > 0 && !satisfactionTutorialShown) {
    SetHint(step3SatisfactionMeter, true);
    Prefs::SetInt("SatisfactionTutorial", 1);
    satisfactionTutorialShown = true;
  }
  if (tutorialStep_ == 3) {
    if (order.currentAmmount > 3.5f) SetHint(step3Mix, true);
    return;
  }
  // The rubbish hint stays until the player mixes (Mixing hides it): hidden here by the fill, it went in the
  // very call that showed it whenever the first hazard came into a blender already half full, never seen.
  if (tutorialStep_ >= 5 && order.currentAmmount > 0.5f) SetHint(step5CorrectFruit, false);
}

// This read can also write: a kind not yet listed gets a zero entry, and later pieces of it count
// as listed instead of wrong.
float GameManager::GetCurrentFruitTotal(FruitType kind) {
  if (!currentOrder) return 0;
  if (jb::FruitAmmount* entry = FindEntry(currentOrder->ammounts, kind)) return entry->ammount;
  currentOrder->ammounts.push_back({kind, 0});
  AddToCurrentFruit(kind);
  return 0;
}

// Reads the recipe and not the tally, so a kind the recipe does not ask for has target 0.
float GameManager::GetCurrentFruitTarget(FruitType kind) const {
  if (!currentOrder || !currentOrder->recipe) return 0;
  for (const auto& e : currentOrder->recipe->fruitAmmounts)
    if (e.fruit == kind) return e.ammount;
  return 0;
}

float GameManager::GetCurrentFruitMaximum(FruitType kind) const { return FruitMaximum(limits, kind); }

int32_t GameManager::LostSatisfactionSteps(float scale) const {
  if (!currentOrder) return 0;
  return SatisfactionLostSteps(*currentOrder, currentOrder->ammounts, scale, limits);
}

void GameManager::UpdateSatisfaction() {
  if (satisfactionMeter) satisfactionMeter->Calculate();
}

// Keeps one entry per kind in currentFruits. A kind without a catalogue entry is left out
// silently.
void GameManager::AddToCurrentFruit(FruitType kind) {
  for (const auto& f : currentFruits)
    if (f.fruitType == kind) return;
  for (const auto& f : fruitObjects)
    if (f.fruitType == kind) {
      currentFruits.push_back(f);
      return;
    }
}

void GameManager::CreateRecipeUI() {
  CleanRecipeUI();
  if (!currentOrder) return;
  if (fruitMeterUI && fruitMeterListUI) {
    // Copy the list: GetCurrentFruitTotal may add entries while meters are made.
    const std::vector<jb::FruitAmmount> entries = currentOrder->ammounts;
    for (const jb::FruitAmmount& e : entries) {
      GameObject& copy = scene().Instantiate(*fruitMeterUI, fruitMeterListUI.get());
      copy.SetAsLastSibling();
      const FruitMeter* icon = nullptr;
      for (const auto& m : fruitsSprites)
        if (m.fruitType == e.fruit) icon = &m;
      if (!icon) continue;
      if (FruitMeterUIBase* meter = copy.GetComponent<FruitMeterUIBase>()) {
        meter->UpdateImage(icon->image);
        meter->fruitType = e.fruit;
        meter->maximum = GetCurrentFruitMaximum(e.fruit);
        meter->SetTargetRange(GetCurrentFruitTarget(e.fruit), 1);
      }
    }
  }
  if (ticket && currentOrder->recipe) ticket->SetOrder(order_, currentOrder->recipe->price);
}

void GameManager::CleanRecipeUI() {
  if (!fruitMeterListUI) return;
  // Works on its own copy of the child list, so destroying meters cannot disturb the loop.
  const std::vector<GameObject*> meters = fruitMeterListUI->children();
  for (auto it = meters.rbegin(); it != meters.rend(); ++it) scene().Destroy(**it);
}

void GameManager::Mixing() {
  // The mixer closes the order itself (EndOrder) right after.
  if (Showing(step3SatisfactionMeter)) SetHint(step3SatisfactionMeter, false);
}

}  // namespace jb
