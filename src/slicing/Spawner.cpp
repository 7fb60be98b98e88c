#include "slicing/Spawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "audio/AudioManager.h"
#include "session/GameManager.h"

namespace jb {

namespace {

// The hazard chance grows with the day: later days mix in more hazards.
float HazardChanceForDay(int32_t day) {
  // Upper bounds are exclusive: day 4 gives 0.2, day 5 already 0.3.
  if (day < 5) return 0.2f;
  if (day < 15) return 0.3f;
  if (day < 30) return 0.4f;
  if (day < 50) return 0.5f;
  return 0.6f;
}

}  // namespace

void Spawner::Start() {
  _transform = &transform();
  timer.Reset();
}

void Spawner::Update() {
  if (!active || Time::timeScale() == 0) return;
  if (!(timer.ElapsedSeconds() > timerRequired)) {
    // The next throw comes on time even in a window that sleeps while nothing flies.
    scene().WakeWithin(timerRequired - timer.ElapsedSeconds());
    return;
  }
  GameManager& session = GameManager::Instance();
  if (session.FruitAmmount() > 0 || session.TutorialStep() <= 3) ThrowFruit();
}

void Spawner::ThrowFruit() {
  GameManager& session = GameManager::Instance();
  if (session.currentFruits.empty()) return;
  const float p = GetProvability();
  const float r = Random::value();
  // Without the p > 0 test a draw of exactly 0 would let a hazard through at zero chance. A failed
  // ThrowHazard falls through to fruit.
  if (p > 0 && p >= r && ThrowHazard()) return;

  const int32_t n = static_cast<int32_t>(session.currentFruits.size());
  const int32_t k = Random::Range(0, n);
  int32_t shift = 0;
  // With three kinds and index 2 drawn three times running, the first two throws use 2; the third
  // has sameFruit 2, shifts to 3 and wraps to 0. lastFruit keeps the drawn index, not the shifted
  // one.
  if (k == lastFruit) {
    ++sameFruit;
    shift = sameFruit > 1 ? 1 : 0;
  } else {
    sameFruit = 0;
    lastFruit = k;
  }
  int32_t j = k + shift;
  if (j >= n) j = 0;

  const GameObject* prefab = session.currentFruits[static_cast<size_t>(j)].fruitPrefab;
  if (!prefab) return;  // a catalogue entry without its template: this attempt throws nothing
  GameObject& fruit = scene().Instantiate(*prefab, &ThrowParent());
  session.AddFruits(-1, false);
  ThrowObject(fruit);
}

float Spawner::GetProvability() {
  ++fruitsBeforeHazzard;
  if (fruitsBeforeHazzard < 4) return 0;  // the first throws of a fresh spawner are always fruit
  return HazardChanceForDay(GameManager::Instance().Day());
}

bool Spawner::ThrowHazard() {
  const GameObject* original = nullptr;
  if (!hazzards.empty()) {
    const int index = Random::Range(0, static_cast<int>(hazzards.size()));
    original = hazzards[static_cast<size_t>(index)].get();
  }
  if (!original) {
    // A scene without a usable hazard template keeps the game going on fruit alone.
    if (!warnedNoHazzard_)
      Log::Warning("Spawner '", gameObject().name, "': a hazard was due but no hazard template is set");
    warnedNoHazzard_ = true;
    return false;
  }
  ThrowObject(scene().Instantiate(*original, &ThrowParent()));
  return true;
}

void Spawner::ThrowObject(GameObject& obj) {
  obj.transform.localPosition = Vector3{0, 0, 0};
  obj.transform.SetEulerAngles({0, 0, static_cast<float>(Random::Range(0, 360))});
  if (auto* body = obj.GetComponent<Rigidbody2D>()) {
    body->AddForce(force, ForceMode2D::Force);
    body->AddTorque(Random::Range(minTorque, maxTorque), ForceMode2D::Force);
  } else {
    Log::Warning("Spawner '", gameObject().name, "': thrown object '", obj.name, "' has no Rigidbody2D");
  }
  // Reached without a body too, so such an object still costs a full interval.
  timer.Reset();
  timerRequired = Random::Range(0.8f, 1.1f);
  PlayThrowSound();
}

void Spawner::PlayThrowSound() {
  AudioManager& audio = AudioManager::Instance();
  audio.PlaySound(throwSound, audio.uiAudioSource);
}

GameObject& Spawner::ThrowParent() {
  // Covers a throw requested before Start has run.
  if (!_transform) _transform = &transform();
  return _transform->gameObject();
}

void Spawner::Clean() {
  const std::vector<GameObject*> thrown = gameObject().children();
  for (auto it = thrown.rbegin(); it != thrown.rend(); ++it) scene().Destroy(**it);
}

}  // namespace jb
