// The world: camera, background and splat wall, the counter, the blender with its jar and tap, the glass,
// the spawner with the thrown templates, the recycle area and the swipe.

#include "scene/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "audio/AudioTrigger.h"
#include "blending/Glass.h"
#include "blending/Mixer.h"
#include "blending/MixerAnimation.h"
#include "blending/ReadyGlow.h"
#include "blending/SpriteButton.h"
#include "blending/VesselMask.h"
#include "blending/WaveController.h"
#include "customers/BackgroundChooser.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/SwipeTracker.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "records/Hazzard.h"
#include "slicing/AutoDestroyAfterPlay.h"
#include "slicing/CalculateMass.h"
#include "slicing/OnSlice.h"
#include "slicing/RecycleObjectOnTouch.h"
#include "slicing/Spawner.h"

namespace jb::parts {
namespace {

// Sprites are drawn at 100 logical pixels per world unit; an SVG's natural size decides its world size, so
// the art is scaled here to the size the play area wants.
SpriteRenderer& WorldSprite(Scene& s, GameObject& obj, const std::string& art, float worldWidth, int order) {
  SpriteRenderer& r = obj.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Load(art);
  const Vector2 natural = r.sprite.worldSize();
  const float k = natural.x > 0 ? worldWidth / natural.x : 1;
  obj.transform.localScale = {k, k, 1};
  r.sortingOrder = order;
  (void)s;
  return r;
}

// A sound trigger: a trigger area of the given size that sounds what enters it, on a source of its own.
AudioTrigger& SoundArea(Scene& s, const GameAssets& assets, GameObject& obj, Vector2 size,
                        const Tuning::AudioTriggerValues& values) {
  auto& area = obj.AddComponent<BoxCollider2D>();
  area.SetSize(size);
  area.SetIsTrigger(true);
  AudioTrigger& trigger = obj.AddComponent<AudioTrigger>();
  trigger.sound = assets.sounds.Get(values.sound);
  trigger.audioSource = s.Create({.name = obj.name + "Sound", .parent = &obj}).AddComponent<AudioSource>();
  trigger.playNumber = values.playNumber;
  trigger.recoverSoundAfter = values.recoverSoundAfter;
  return trigger;
}

// A juice body: a rectangle of spline points from `low` to `high` (local units), with a material of its own.
SpriteShape& JuiceShape(GameObject& obj, Vector2 low, Vector2 high, int order) {
  SpriteShape& shape = obj.AddComponent<SpriteShape>();
  const int top = 5;
  shape.points.push_back({.position = {low.x, low.y}});
  shape.points.push_back({.position = {high.x, low.y}});
  for (int i = top; i >= 0; --i)
    shape.points.push_back({.position = {low.x + (high.x - low.x) * static_cast<float>(i) / top, high.y}});
  shape.material = std::make_shared<Material>();
  shape.color = {1.0f, 0.62f, 0.2f, 0.92f};
  shape.sortingOrder = order;
  return shape;
}

// The juice flowing from the leaning jar's lip into the glass: a band along the fall of a poured liquid,
// narrowing as it falls, drawn behind the glass and its juice. Shown by the mixer only while it pours.
GameObject& PourStream(Scene& s) {
  GameObject& stream = s.Create({.name = "PourStream", .active = false});
  SpriteShape& shape = JuiceShape(stream, {0, 0}, {0, 0}, 0);
  shape.points.clear();
  const Vector2 lip{3.55f, -3.30f};
  auto along = [&](float t) { return Vector2{lip.x + 0.52f * t, lip.y + 0.30f * t - 3.1f * t * t}; };
  const int steps = 6;
  std::vector<Vector2> left, right;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const Vector2 p = along(t);
    const Vector2 ahead = along(std::min(1.0f, t + 0.05f)) - along(std::max(0.0f, t - 0.05f));
    const float length = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
    const Vector2 normal = length > 0 ? Vector2{-ahead.y / length, ahead.x / length} : Vector2{0, 1};
    const float half = 0.11f - 0.05f * t;
    left.push_back({p.x + normal.x * half, p.y + normal.y * half});
    right.push_back({p.x - normal.x * half, p.y - normal.y * half});
  }
  for (const Vector2& p : left) shape.points.push_back({.position = p});
  for (auto it = right.rbegin(); it != right.rend(); ++it) shape.points.push_back({.position = *it});
  // The juice's picture runs down the stream.
  shape.material->SetFloat("speedX", 0.8f);
  shape.material->SetFloat("speedY", -3.0f);
  return stream;
}

// A sprite of the given world width on the object itself (its transform keeps scale 1, so the collider
// outline and the slicing kit work in plain world units).
SpriteRenderer& SizedSprite(GameObject& obj, const std::string& art, float worldWidth, int order) {
  SpriteRenderer& r = obj.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Load(art);
  const Vector2 natural = r.sprite.worldSize();
  if (natural.x > 0) r.sprite.pixelsPerUnit *= natural.x / worldWidth;
  r.sortingOrder = order;
  return r;
}

// The inside a cut shows: "art/fruit_orange.svg" cuts to "art/cut_orange.svg", "art/hazard_can.svg" to
// "art/cut_can.svg".
std::string CutFaceArt(const std::string& art) {
  const size_t slash = art.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : art.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? art : art.substr(slash + 1);
  for (const char* prefix : {"fruit_", "hazard_"})
    if (file.starts_with(prefix)) file = file.substr(std::string(prefix).size());
  return folder + "cut_" + file;
}

// The burst left where a fruit is cut: juice drops of its colour that remove themselves when done.
GameObject& SliceEffectTemplate(Scene& s, GameObject& library, const FruitDefinition& def) {
  GameObject& effect = s.Create({.name = std::string(FruitTypeName(def.kind)) + "Effect", .parent = &library});
  ParticleSystem& burst = effect.AddComponent<ParticleSystem>();
  burst.duration = 0.6f;
  burst.bursts.push_back({.time = 0, .count = 14});
  burst.startLifetimeMin = 0.35f;
  burst.startLifetimeMax = 0.6f;
  burst.startSpeedMin = 2.5f;
  burst.startSpeedMax = 5.5f;
  burst.coneAngle = 180;
  burst.gravityModifier = 0.8f;
  burst.startSizeMin = 0.08f;
  burst.startSizeMax = 0.2f;
  burst.startColor = def.color;
  burst.sortingOrder = 40;
  effect.AddComponent<AutoDestroyAfterPlay>();
  return effect;
}

void BuildThrownTemplates(Scene& s, const GameAssets& assets, GameManager& gm, Spawner& spawner) {
  const GameContent& content = *assets.content;
  const auto& cut = content.tuning.onSlice;
  const SoundAsset* slash = assets.sounds.Get(cut.slashSound);
  GameObject& library = s.CreateTemplate({.name = "Templates"});
  // What fruit and hazards share: a sized sprite, a body, the outline, and the slicing kit with the response.
  auto thrown = [&](const std::string& name, const std::string& art, float width, int order, float mass,
                    const std::vector<Vector2>& outline, Color color) -> GameObject& {
    GameObject& t = s.Create({.name = name, .parent = &library, .layer = kLayerThrown});
    SizedSprite(t, art, width, order);
    t.AddComponent<Rigidbody2D>().SetMass(mass);
    t.AddComponent<PolygonCollider2D>().SetPoints(outline);
    Sliceable2D& sliceable = t.AddComponent<Sliceable2D>();
    sliceable.cutFace = Sprite::Load(CutFaceArt(art));
    sliceable.cutFaceDepth = 0.2f;
    t.AddComponent<SliceParticles>().color = color;
    OnSlice& onSlice = t.AddComponent<OnSlice>();
    onSlice.forceMin = cut.forceMin;
    onSlice.forceMax = cut.forceMax;
    onSlice.minTorque = cut.minTorque;
    onSlice.maxTorque = cut.maxTorque;
    onSlice.splatterOffset = cut.splatterOffset;
    onSlice.slashSound = slash;
    return t;
  };
  for (FruitObject& entry : gm.fruitObjects) {
    const FruitDefinition* def = content.Fruit(entry.fruitType);
    if (!def) continue;
    GameObject& t = thrown(std::string(FruitTypeName(def->kind)), def->art, 1.3f, 10, def->mass, def->outline,
                           def->color);
    Fruit& fruit = t.AddComponent<Fruit>();
    fruit.fruitType = def->kind;
    fruit.color = def->color;
    fruit.juiceTexture = def->juiceTexture;
    fruit.sliceEffectName = def->sliceEffect;
    fruit.sliceEffect = &SliceEffectTemplate(s, library, *def);
    entry.fruitPrefab = &t;
  }
  // Hazards can be cut too; their pieces keep their share of the weight and paint no splats.
  for (const HazardDefinition& def : content.hazards) {
    GameObject& t = thrown(def.name, def.art, 1.2f, 11, def.mass, def.outline, def.color);
    t.AddComponent<Hazzard>().damage = def.damage;
    spawner.hazzards.push_back(&t);
  }
}

}  // namespace

World BuildWorld(Scene& s, const GameAssets& assets, GameManager& gm) {
  const GameContent& content = *assets.content;
  World w;
  GameObject& camera = s.Create({.name = "Main Camera"});
  camera.AddComponent<Camera>();

  // The bar looks different as the game goes on: by day, evening from day 61 and night by the sea from day 121.
  GameObject& background = s.Create({.name = "Background"});
  BackgroundChooser& chooser = background.AddComponent<BackgroundChooser>();
  chooser.backgroundImage = WorldSprite(s, background, "art/background.svg", 10.8f, -100);
  for (const char* art : {"art/background.svg", "art/background_evening.svg", "art/background_night.svg"})
    chooser.backgrounds.push_back(Sprite::Load(art));

  // Splats stay painted on the wall behind the play for the rest of the scene.
  s.Create({.name = "SplatManager"}).AddComponent<SplatManager>().sortingOrder = -50;

  GameObject& counter = s.Create({.name = "Counter", .position = {0, -7.6f, 0}});
  WorldSprite(s, counter, "art/counter.svg", 10.8f, -10);
  // Pieces that miss the jar land on the counter's top beside the blender: one area on each side of it (the
  // jar's floor lies below the top, and further left the spawner's throws rise through it).
  for (auto [name, x, width] : {std::tuple{"CounterTopLeft", -0.75f, 2.1f}, std::tuple{"CounterTopRight", 4.15f, 2.5f}}) {
    GameObject& top = s.Create({.name = name, .position = {x, -6.0f, 0}, .layer = kLayerAreas});
    SoundArea(s, assets, top, {width, 0.3f}, content.tuning.counterAudioTrigger);
  }

  // The blender stands on the counter, right of the middle; thrown fruit arcs over it from the left.
  GameObject& blender = s.Create({.name = "Blender", .position = {1.6f, -5.4f, 0}, .layer = kLayerBlender});
  GameObject& blades = s.Create({.name = "Blades", .parent = &blender, .position = {0, -0.75f, 0}});
  WorldSprite(s, blades, "art/blender_blades.svg", 1.2f, 1);
  // The juice rises from the jar's floor: its height is the object's vertical scale. It is drawn behind the
  // jar's glass and kept inside its walls, which widen towards the brim.
  GameObject& juice = s.Create({.name = "Juice", .parent = &blender, .position = {0, -0.90f, 0},
                                .scale = {1, 0, 1}});
  SpriteShape& juiceShape = JuiceShape(juice, {-1.05f, 0}, {1.05f, 0.55f}, -1);
  WaveController& wave = juice.AddComponent<WaveController>();
  wave.juice = juiceShape;
  wave.waveDuration = content.tuning.wave.waveDuration;
  wave.waveLenght = content.tuning.wave.waveLenght;
  wave.scrollSpeed = content.tuning.wave.scrollSpeed;
  VesselMask& jarMask = juice.AddComponent<VesselMask>();
  jarMask.floorY = -0.90f;
  jarMask.floorHalfWidth = 0.74f;
  jarMask.brimY = 1.95f;
  jarMask.brimHalfWidth = 0.95f;

  // The tap button is the blender itself (its body greys while mixing is not possible), on a layer of its own.
  GameObject& buttonObj = s.Create({.name = "MixButton", .parent = &blender, .layer = kLayerButton});
  WorldSprite(s, buttonObj, "art/blender_body.svg", 2.8f, 2);
  auto& buttonArea = buttonObj.AddComponent<BoxCollider2D>();
  const float k = buttonObj.transform.localScale.x;  // the collider is scaled with the sprite
  buttonArea.SetSize({2.6f / k, 3.4f / k});
  SpriteButton& button = buttonObj.AddComponent<SpriteButton>();
  button.layer = Physics2D::LayerMask(kLayerButton);
  button.enabledColor = Color::white();
  button.disabledColor = {0.62f, 0.58f, 0.56f, 1};
  // While it can mix, a warm halo pulses behind the blender.
  GameObject& glowObj = s.Create({.name = "ReadyGlow", .parent = &blender, .position = {0, -0.3f, 0}});
  SpriteRenderer& glowSprite = WorldSprite(s, glowObj, "art/blender_glow.svg", 4.4f, -5);
  glowSprite.color.a = 0;
  ReadyGlow& ready = glowObj.AddComponent<ReadyGlow>();
  ready.button = button;
  ready.glow = glowSprite;

  // The jar's walls keep pieces in; the trigger inside weighs them.
  const float jarHalf = 1.15f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = s.Create({.name = "JarWall", .parent = &blender, .position = {side * jarHalf, 0.3f, 0},
                                 .layer = kLayerBlender});
    // Its top comes to a point, slippery, so that a piece landing on the rim slides off, in or out, instead of
    // resting there for the rest of the order.
    PolygonCollider2D& outline = wall.AddComponent<PolygonCollider2D>();
    outline.SetPoints({{-0.075f, -1.3f}, {0.075f, -1.3f}, {0.075f, 1.1f}, {0, 1.35f}, {-0.075f, 1.1f}});
    outline.SetFriction(0.05f);
  }
  GameObject& jarFloor = s.Create({.name = "JarFloor", .parent = &blender, .position = {0, -1.0f, 0},
                                   .layer = kLayerBlender});
  jarFloor.AddComponent<BoxCollider2D>().SetSize({2.3f, 0.2f});
  GameObject& intake = s.Create({.name = "BlenderIntake", .parent = &blender, .position = {0, -0.1f, 0},
                                 .layer = kLayerAreas});
  auto& intakeArea = intake.AddComponent<BoxCollider2D>();
  intakeArea.SetSize({2.1f, 1.6f});
  intakeArea.SetIsTrigger(true);
  w.intake = &intake.AddComponent<CalculateMass>();
  // The jar's mouth sounds the pieces falling in.
  GameObject& rim = s.Create({.name = "BlenderRim", .parent = &blender, .position = {0, 1.45f, 0},
                              .layer = kLayerAreas});
  SoundArea(s, assets, rim, {2.15f, 0.3f}, content.tuning.audioTrigger);

  GameObject& glassObj = s.Create({.name = "Glass", .position = {4.1f, -6.0f, 0}});
  GameObject& glassSprite = s.Create({.name = "GlassSprite", .parent = &glassObj});
  WorldSprite(s, glassSprite, "art/glass.svg", 1.3f, 2);
  GameObject& glassJuice = s.Create({.name = "GlassJuice", .parent = &glassObj, .position = {0, -0.86f, 0},
                                     .scale = {1, 0, 1}});
  JuiceShape(glassJuice, {-0.5f, 0}, {0.5f, 0.42f}, 1);
  VesselMask& glassMask = glassJuice.AddComponent<VesselMask>();
  glassMask.floorY = -0.86f;
  glassMask.floorHalfWidth = 0.32f;
  glassMask.brimY = 0.88f;
  glassMask.brimHalfWidth = 0.46f;
  Glass& glass = glassObj.AddComponent<Glass>();
  glass.content = glassJuice;
  glass.maxCapacity = content.tuning.glass.maxCapacity;

  // The blender's vibration when mixing starts.
  gm.AHAPFile = content.tuning.mixerHaptics.AHAPFile;
  gm.WaveFormAsset = &content.tuning.mixerHaptics.waveForm;
  gm.RumbleWaveFormAsset = &content.tuning.mixerHaptics.rumbleWaveForm;

  Mixer& mixer = blender.AddComponent<Mixer>();
  mixer.content = juice;
  mixer.knifes = blades;
  mixer.button = button;
  mixer.glass = glass;
  mixer.pourStream = PourStream(s);
  mixer.blendSound = assets.sounds.Get(content.tuning.mixer.blendSound);
  mixer.hazzardsTexture = Texture::Load(content.tuning.mixer.hazzardsTexture);
  mixer.juiceAppearInSeconds = content.tuning.mixer.juiceAppearInSeconds;
  Animator& blenderAnimation = blender.AddComponent<Animator>();
  // It tips over the right corner of its foot (the art's base, 1.09 right of and 2.18 below its middle).
  blenderAnimation.controller =
      MixerAnimation(mixer.juiceAppearInSeconds, MixerLean{.rest = blender.transform.localPosition, .foot = {1.09f, -2.18f}});
  Ref<Mixer> mixerRef = mixer;
  button.onClick.AddListener([mixerRef] {
    if (mixerRef) mixerRef->Mix();
  });
  w.mixer = &mixer;

  // Everything thrown is a child of the spawner below the play area.
  GameObject& spawnerObj = s.Create({.name = "Spawner", .position = {-3.4f, -10.6f, 0}});
  Spawner& spawner = spawnerObj.AddComponent<Spawner>();
  spawner.force = content.tuning.spawner.force;
  spawner.minTorque = content.tuning.spawner.minTorque;
  spawner.maxTorque = content.tuning.spawner.maxTorque;
  spawner.timerRequired = content.tuning.spawner.timerRequired;
  spawner.throwSound = assets.sounds.Get(content.tuning.spawner.throwSound);
  w.spawner = &spawner;
  BuildThrownTemplates(s, assets, gm, spawner);

  // The recycle area encloses the play area; the spawner sits below it, so what is thrown enters it first.
  GameObject& recycle = s.Create({.name = "RecycleArea", .position = {0, 1.0f, 0}, .layer = kLayerAreas});
  auto& area = recycle.AddComponent<BoxCollider2D>();
  area.SetSize({16.0f, 22.0f});
  area.SetIsTrigger(true);
  recycle.AddComponent<RecycleObjectOnTouch>();

  Physics2D::IgnoreLayerCollision(kLayerThrown, kLayerThrown, true);
  Physics2D::IgnoreLayerCollision(kLayerThrown, kLayerButton, true);

  // The player's swipe: it cuts what it crosses and leaves a fading trail.
  s.Create({.name = "SwipeTracker"}).AddComponent<SwipeTracker>();
  return w;
}

}  // namespace jb::parts
