#include "blending/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "blending/Glass.h"
#include "blending/SpriteButton.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteShape.h"
#include "session/GameManager.h"

namespace jb {
namespace {

constexpr const char* kLayerTextures[3] = {"_Texture1", "_Texture2", "_Texture3"};
constexpr const char* kLayerOpacities[3] = {"_Texture1Alpha", "_Texture2Alpha", "_Texture3Alpha"};

Material* JuiceMaterial(const Ref<GameObject>& juice) {
  if (!juice) return nullptr;
  SpriteShape* shape = juice->GetComponent<SpriteShape>();
  return shape ? shape->material.get() : nullptr;
}

const FruitObject* RecordOf(const std::vector<FruitObject>& fruitObjects, FruitType kind) {
  for (const FruitObject& f : fruitObjects)
    if (f.fruitType == kind) return &f;
  return nullptr;
}

Texture PictureOf(const FruitObject& record) {
  return record.fruitTexture.empty() ? Texture{} : Texture::Load(record.fruitTexture);
}

// Angles kept within 0 .. 360.
float Wrap360(float degrees) {
  const float w = std::fmod(degrees, 360.0f);
  return w < 0 ? w + 360.0f : w;
}

}  // namespace

void Mixer::Start() {
  RequireRefs("Mixer", content, "content", knifes, "knifes", button, "button", glass, "glass");
}

void Mixer::Awake() {
  animator = GetComponent<Animator>();
  if (animator) {
    animator->BindEvent("Pour", *this, &Mixer::Pour);
    animator->BindEvent("Finished", *this, &Mixer::Finished);
  }
}

void Mixer::SetEnableMix(bool enabled) {
  mixEnabled_ = enabled;
  if (button) button->isEnabled = enabled;
}

void Mixer::Mix() {
  GameManager& session = GameManager::Instance();
  // The session hears of the tap and the button is disabled even while a blend is running; the
  // guard after these lines keeps the running drink's level and order number as they are.
  session.Mixing();
  SetEnableMix(false);
  if (mixing) return;
  mixing = true;
  if (animator) animator->SetTrigger(animationName);
  AudioManager::Instance().PlaySound(blendSound, AudioManager::Instance().uiAudioSource);
  const float total = session.currentOrder ? session.currentOrder->currentAmmount : 0.0f;
  // An order of 3.25 fills half the blender, 3.4 * 0.5 = 1.7 in y scale; totals above 6.5 stay at
  // 3.4.
  targetJuiceAmmount = 3.4f * Clamp01(total / FULL_MIXER);
  // The order is remembered by its running number: IDs start again every day, and the next day can open
  // while this drink is still in the blender (its customer timed out).
  mixedOrder_ = session.currentOrder ? session.Order() : -1;
  // Reads the session's current order, as the lines above do, so it has to run before EndOrder
  // closes it.
  SetTexture();
  if (content) content->SetActive(true);
  session.EndOrder();
  session.MixerVibration();
}

void Mixer::Update() {
  const float dt = Time::deltaTime();
  if (!mixing) {
    if (knifes) knifes->transform.localEulerAngles = {};
    if (!fillGlass) return;
  }
  if (mixing && !fillGlass) {
    if (content) content->transform.localScale.y = targetJuiceAmmount * Clamp01(currentTime);
    // Advances after the level is set, so a rise that begins at 0 draws its first frame empty.
    // Past 1 the clamp holds the level until Pour comes.
    currentTime += dt / juiceAppearInSeconds;
    // The blades turn by their own angles plus one degree about the vertical axis each frame, so the turn
    // doubles (1, 3, 7, 15, ... degrees): a flicker rather than a steady spin. Held while the game is paused.
    if (knifes && dt > 0) {
      Vector3& e = knifes->transform.localEulerAngles;
      e = {Wrap360(e.x * 2), Wrap360(e.y * 2 + 1), Wrap360(e.z * 2)};
    }
  }
  if (fillGlass) {
    mixing = false;
    currentTime += dt / juiceAppearInSeconds;
    const float p = Clamp01(currentTime);
    const float poured = targetJuiceAmmount * p;
    // The two parts add up to the target: with 1.7 and p = 0.25 the glass gets 0.425 and the
    // blender keeps 1.275. At p = 1 this is exactly 0, which ends the pour; a target of 0 ends it
    // in the first frame.
    const float remaining = targetJuiceAmmount * (1 - p);
    if (content) content->transform.localScale.y = remaining;
    if (glass) glass->Fill(poured);
    fillGlass = remaining > 0;
    if (!fillGlass && pourStream) pourStream->SetActive(false);
  }
}

void Mixer::Pour() {
  // The picture is copied from the blender's material, not composed again, because Mix has already
  // ended the order it came from.
  Material* from = JuiceMaterial(content);
  if (glass) {
    const std::shared_ptr<Material> to = glass->juiceMaterial();
    if (from && to) ApplyJuicePicture(*to, ReadJuicePicture(*from));
  }
  if (pourStream) {
    if (Material* stream = JuiceMaterial(pourStream); from && stream) ApplyJuicePicture(*stream, ReadJuicePicture(*from));
    pourStream->SetActive(targetJuiceAmmount > 0);
  }
  // The timer still holds the progress of the rise; without this reset the pour would start
  // complete or partly done.
  currentTime = 0;
  fillGlass = true;
}

void Mixer::Finished() {
  mixing = false;
  GameManager::Instance().OrderServed(mixedOrder_);
  ResetState();
}

// fillGlass is left alone: should a pour still be open, the target of 0 makes the next Update find
// nothing remaining and close it.
void Mixer::ResetState() {
  if (content) {
    content->transform.localScale.y = 0;
    content->SetActive(false);
  }
  targetJuiceAmmount = 0;
  currentTime = 0;
  if (glass) glass->Clean();
  if (pourStream) pourStream->SetActive(false);
}

void Mixer::SetTexture() {
  Material* material = JuiceMaterial(content);
  if (!material) return;
  const GameManager& session = GameManager::Instance();
  JuicePicture picture;
  if (session.currentOrder)
    picture = ComposeJuicePicture(*session.currentOrder, session.fruitObjects, hazzardsTexture);
  else
    picture.opacity1 = 0;  // nothing to show
  ApplyJuicePicture(*material, picture);
}

JuicePicture Mixer::ComposeJuicePicture(const Order& order, const std::vector<FruitObject>& fruitObjects,
                                        const Texture& hazzardsTexture) {
  // Wrong fruit first, then the recipe's entries; the stable sort keeps that order among equal amounts, and
  // the walk from the end lets the later entry of a tie win.
  std::vector<FruitAmmount> working = order.wrongAmmounts;
  working.insert(working.end(), order.ammounts.begin(), order.ammounts.end());
  std::stable_sort(working.begin(), working.end(),
                   [](const FruitAmmount& a, const FruitAmmount& b) { return a.ammount < b.ammount; });
  const float total = order.currentAmmount;
  const float hz = order.hazzards;
  // An empty blender has no shares: every layer is left transparent rather than 0 ÷ 0.
  const bool hasTotal = total > 0;
  auto share = [&](float ammount) { return hasTotal ? ammount / total : 0.0f; };

  JuicePicture pic;
  if (hz > 0) {
    pic.layer3 = hazzardsTexture;
    pic.opacity3 = hz > 3 ? 1.0f : (hz > 2 ? 0.6f : 0.4f);
  }

  bool baseSet = false;
  int layersSet = 0;
  int lastLayer = 0;
  const int n = static_cast<int>(working.size());
  for (int i = n - 1; i >= 0; --i) {
    const FruitAmmount& entry = working[static_cast<size_t>(i)];
    const FruitObject* r = RecordOf(fruitObjects, entry.fruit);
    if (!r) continue;
    const bool plain = !r->isTextured;
    const bool hasPicture = !r->fruitTexture.empty();
    if (r->isTextured && !baseSet) {
      pic.layer1 = PictureOf(*r);
      baseSet = true;
    }
    if (layersSet == 0 && plain && hasPicture) {
      lastLayer = i;
      pic.layer2 = PictureOf(*r);
      pic.opacity2 = share(entry.ammount);
      layersSet = 1;
    }
    // A later (smaller) entry that qualifies takes the third layer over again.
    if (plain && i < lastLayer && hz <= 0 && hasPicture) {
      // This branch cannot run before layer 2 is filled, when lastLayer is 0, nor in the pass that
      // fills it, when lastLayer equals i. It needs a smaller entry than the one last placed.
      lastLayer = i;
      pic.layer3 = PictureOf(*r);
      pic.opacity3 = share(entry.ammount);
      layersSet = 2;
    }
    if (baseSet && layersSet == 2) break;
  }

  if (!baseSet) {
    // No textured kind: the layers move down and the largest plain kind becomes the base.
    pic.layer1 = pic.layer2;
    pic.layer2 = pic.layer3;
    pic.opacity2 = pic.opacity3;
    if (hz <= 0 && lastLayer < n - 1) {
      // With plain kinds of 1, 2 and 3 and no textured one, the walk ends with 3 on layer 2 and 1
      // on layer 3. After the move 3 is the base and 1 the second layer at 1/6; this step puts 2
      // on the third at 2/6.
      const FruitAmmount& next = working[static_cast<size_t>(lastLayer + 1)];
      if (const FruitObject* r = RecordOf(fruitObjects, next.fruit)) {
        pic.layer3 = PictureOf(*r);
        if (!r->fruitTexture.empty()) pic.opacity3 = share(next.ammount);
      }
    }
  }
  // Also clears the base's default of 1 and a hazard layer's opacity, which do not depend on the
  // shares.
  if (!hasTotal) pic.opacity1 = pic.opacity2 = pic.opacity3 = 0;
  return pic;
}

void Mixer::ApplyJuicePicture(Material& material, const JuicePicture& picture) {
  const Texture* layers[3] = {&picture.layer1, &picture.layer2, &picture.layer3};
  const float opacities[3] = {picture.opacity1, picture.opacity2, picture.opacity3};
  for (int i = 0; i < 3; ++i) {
    material.SetTexture(kLayerTextures[i], *layers[i]);
    material.SetFloat(kLayerOpacities[i], opacities[i]);
  }
}

JuicePicture Mixer::ReadJuicePicture(const Material& material) {
  JuicePicture p;
  p.layer1 = material.GetTexture(kLayerTextures[0]);
  p.layer2 = material.GetTexture(kLayerTextures[1]);
  p.layer3 = material.GetTexture(kLayerTextures[2]);
  p.opacity1 = material.GetFloat(kLayerOpacities[0], 1);
  p.opacity2 = material.GetFloat(kLayerOpacities[1], 0);
  p.opacity3 = material.GetFloat(kLayerOpacities[2], 0);
  return p;
}

}  // namespace jb
