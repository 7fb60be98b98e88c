#include "slicing/OnSlice.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/SliceResult.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/Fruit.h"
#include "session/GameManager.h"

namespace jb {

void OnSlice::Start() {
  if (auto* sliceable = GetComponent<Sliceable2D>())
    sliceable->AddSliceResultHandler(*this, [this](const SliceResult& result) { SliceEvent(result); });
  splatter = scene().FindObjectOfType<SplatManager>();
}

void OnSlice::SliceEvent(const SliceResult& result) {
  for (GameObject* piece : result.pieces) {
    if (!piece) continue;
    if (auto* body = piece->GetComponent<Rigidbody2D>()) {
      // The inherited motion is cleared first, so the launch does not depend on how the object was
      // moving when cut. With the default bounds x is 0 and y is 500.
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
      const float x = Random::Range(forceMin.x, forceMax.x);
      const float y = Random::Range(forceMin.y, forceMax.y);
      body->AddForce({x, y}, ForceMode2D::Force);
      body->AddTorque(Random::Range(minTorque, maxTorque), ForceMode2D::Force);
    }
    // Outside the body check, so a piece without a Rigidbody2D is switched off too.
    RemoveInteractions(*piece);
    if (const Fruit* fruit = piece->GetComponent<Fruit>()) {
      AddSplats(*piece, fruit->color);
      AddEffects(*piece, fruit->sliceEffect);
    }
  }
  AudioManager::Instance().PlaySound(slashSound, AudioManager::Instance().uiAudioSource);
  GameManager::Instance().SliceVibration();
}

void OnSlice::RemoveInteractions(GameObject& piece) {
  if (auto* sliceable = piece.GetComponent<Sliceable2D>()) sliceable->SetEnabled(false);
  if (auto* particles = piece.GetComponent<SliceParticles>()) particles->SetEnabled(false);
  if (auto* response = piece.GetComponent<OnSlice>()) response->SetEnabled(false);
}

void OnSlice::AddSplats(const GameObject& obj, Color color) {
  if (!splatter) return;  // a scene without a splat manager paints nothing
  const Vector3 p = obj.transform.position();
  // With splatterOffset 0.5, a piece at (4, 2, 0) is splattered at (2, 1, 0).
  splatter->Spawn({p.x * splatterOffset, p.y * splatterOffset, p.z * splatterOffset}, color);
}

void OnSlice::AddEffects(const GameObject& obj, const GameObject* sliceEffectPrefab) {
  if (!sliceEffectPrefab) return;
  // Without a parent the effect stays where the cut happened instead of following the piece or
  // being destroyed with it.
  scene().Instantiate(*sliceEffectPrefab, obj.transform.position(), Vector3{0, 0, 0}, nullptr);
}

}  // namespace jb
