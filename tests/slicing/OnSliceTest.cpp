// The slice response and the slice effects on a stepped scene with real bodies: a fruit cut by the kit,
// its pieces pushed, switched off, splattered; one slash sound and one vibration request per cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/device/Input.h"
#include "platform/kits/haptics/Haptics.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/Slicer.h"
#include "platform/kits/slicekit/SwipeTracker.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "records/Hazzard.h"
#include "slicing/AutoDestroyAfterPlay.h"
#include "slicing/OnSlice.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

constexpr Color kMango{1, 0.7f, 0.1f, 1};

class OnSliceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene().Create({.name = "Main Camera"}).AddComponent<Camera>();
    session = &scene().Create({.name = "GameManager"}).AddComponent<GameManager>();
    audio = &scene().Create({.name = "AudioManager"}).AddComponent<AudioManager>();
    audio->uiAudioSource = &audio->gameObject().AddComponent<AudioSource>();
    slash.name = "slash";
    slash.volume = 1;
    slash.clips = {AudioClip::FromSamples("slash", std::vector<float>(4800, 0.25f), 1, 48000)};
    splats = &scene().Create({.name = "Splats"}).AddComponent<SplatManager>();
    holder = &scene().Create({.name = "Spawner", .position = {0, -2, 0}});
    effect = &scene().CreateTemplate({.name = "MangoSlice"});
    auto& ps = effect->AddComponent<ParticleSystem>();
    ps.duration = 0.1f;
    ps.bursts = {{.time = 0, .count = 8}};
    ps.startLifetimeMin = ps.startLifetimeMax = 0.3f;
    effect->AddComponent<AutoDestroyAfterPlay>();
    stepped.Step();
  }
  void TearDown() override { Input::Reset(); }

  Scene& scene() { return stepped.scene(); }

  // A thrown object as the spawner's templates make it: body, outline, the kit's parts and the response.
  GameObject& Thrown(bool fruit, float mass = 2, float half = 0.5f) {
    GameObject& o = scene().Create({.name = fruit ? "Mango" : "Bomb", .parent = holder, .position = {1, 3, 0}});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetMass(mass);
    body.SetGravityScale(0);
    auto& outline = o.AddComponent<PolygonCollider2D>();
    outline.SetPoints({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
    outline.SetIsTrigger(true);  // the pieces, side by side, must not push each other here
    o.AddComponent<Sliceable2D>();
    o.AddComponent<SliceParticles>();
    if (fruit) {
      Fruit& f = o.AddComponent<Fruit>();
      f.fruitType = FruitType::Mango;
      f.color = kMango;
      f.sliceEffect = effect;
    } else {
      o.AddComponent<Hazzard>().damage = 1;
    }
    OnSlice& response = o.AddComponent<OnSlice>();
    response.slashSound = &slash;
    response.forceMin = {-100, 400};
    response.forceMax = {100, 600};
    response.splatterOffset = 1;
    stepped.Step();  // first active: the response registers and finds the splat manager
    body.SetVelocity({3, 4});
    body.SetAngularVelocity(90);
    return o;
  }
  // Cuts the object across at height y of its local space (the object sits at world (1, 1)).
  std::vector<GameObject*> Cut(GameObject& o, float y = 0.1f) {
    return Slicer::Cut(*o.GetComponent<Sliceable2D>(), {-5, 1 + y}, {5, 1 + y});
  }
  int SliceEffects() {
    int n = 0;
    for (auto* a : scene().FindObjectsOfType<AutoDestroyAfterPlay>()) n += a->gameObject().isDestroying() ? 0 : 1;
    return n;
  }

  SoundAsset slash;  // declared before the scene: it outlives it
  SteppedScene stepped;
  GameManager* session = nullptr;
  AudioManager* audio = nullptr;
  SplatManager* splats = nullptr;
  GameObject* holder = nullptr;
  GameObject* effect = nullptr;
};

// The first thing to know: a cut fruit's pieces lose the fruit's motion, get a push and a spin of their own,
// can no longer be cut, and each paints splats and starts the fruit's slice effect where it is.
TEST_F(OnSliceTest, ACutFruitsPiecesArePushedSwitchedOffAndSplattered) {
  GameObject& mango = Thrown(true);
  const int vibrations = Haptics::playedCount();
  const std::vector<GameObject*> pieces = Cut(mango);
  ASSERT_EQ(pieces.size(), 2u);

  EXPECT_EQ(Haptics::playedCount(), vibrations + 1) << "one vibration request per cut";
  EXPECT_NE(audio->Find(&slash), nullptr);
  EXPECT_TRUE(audio->uiAudioSource->isPlaying());
  EXPECT_EQ(splats->burstCount(), 2);
  EXPECT_EQ(SliceEffects(), 2);
  for (size_t i = 0; i < pieces.size(); ++i) {
    GameObject& p = *pieces[i];
    SCOPED_TRACE(i);
    auto& body = *p.GetComponent<Rigidbody2D>();
    EXPECT_EQ(body.velocity(), (Vector2{0, 0})) << "the inherited motion is dropped";
    EXPECT_EQ(body.angularVelocity(), 0);
    EXPECT_FALSE(p.GetComponent<Sliceable2D>()->enabled());
    EXPECT_FALSE(p.GetComponent<SliceParticles>()->enabled());
    EXPECT_FALSE(p.GetComponent<OnSlice>()->enabled());
    EXPECT_EQ(p.GetComponent<Fruit>()->fruitType, FruitType::Mango);
  }
  // The splats and effects sit on the pieces (splatterOffset 1); the whole's burst at the cut is the kit's.
  for (const Splat& s : splats->splats()) EXPECT_LT(Vector2::Distance(s.position, {1, 1}), 2.0f);
  for (auto* a : scene().FindObjectsOfType<AutoDestroyAfterPlay>()) {
    if (a->gameObject().isDestroying()) continue;
    EXPECT_EQ(a->gameObject().parent(), nullptr);
    EXPECT_EQ(a->gameObject().transform.eulerAngles(), (Vector3{0, 0, 0}));
    EXPECT_EQ(a->gameObject().transform.position(), (Vector3{1, 1, 0}));
  }

  stepped.Step(1, 0.02);  // the step that carries the push: force x 0.02 / the piece's mass
  for (GameObject* p : pieces) {
    auto& body = *p->GetComponent<Rigidbody2D>();
    const float dv = 0.02f / body.mass();
    EXPECT_GE(body.velocity().y, 400 * dv - 1e-3f);
    EXPECT_LE(body.velocity().y, 600 * dv + 1e-3f);
    EXPECT_LE(std::fabs(body.velocity().x), 100 * dv + 1e-3f);
  }
  stepped.RunFor(1.0);
  EXPECT_EQ(SliceEffects(), 0) << "the slice effects remove themselves once their particles are done";
}

TEST_F(OnSliceTest, SplatsFollowThePiecesScaledBySplatterOffset) {
  struct Case {
    float offset;
    float expectedScale;
  };
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.offset);
    GameObject& mango = Thrown(true);
    mango.GetComponent<OnSlice>()->splatterOffset = c.offset;
    const size_t before = splats->splats().size();
    const int bursts = splats->burstCount();
    const auto pieces = Cut(mango);
    ASSERT_EQ(splats->burstCount(), bursts + 2);
    // Each burst lies around its centre; the mean of all splats of both bursts is near the scaled centre.
    Vector2 mean{};
    const auto& all = splats->splats();
    for (size_t i = before; i < all.size(); ++i) mean += all[i].position;
    mean = mean / static_cast<float>(all.size() - before);
    const Vector2 centre = (pieces[0]->transform.position().xy() + pieces[1]->transform.position().xy()) * 0.5f;
    // The bursts' sectors keep their mean within a few hundredths of the point; the pieces sit near (1, 3), so
    // an offset of 0.5 ignored would put the mean 0.5 and 1.5 away.
    EXPECT_NEAR(mean.x, centre.x * c.expectedScale, 0.15f);
    EXPECT_NEAR(mean.y, centre.y * c.expectedScale, 0.15f);
    for (GameObject* p : pieces) scene().Destroy(*p);
    stepped.Step();
  }
}

TEST_F(OnSliceTest, ACutHazardsPiecesAreKickedButPaintNothing) {
  GameObject& bomb = Thrown(false, 1);
  const int vibrations = Haptics::playedCount();
  const auto pieces = Cut(bomb, 0.3f);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(splats->burstCount(), 0);
  EXPECT_EQ(SliceEffects(), 0);
  EXPECT_EQ(Haptics::playedCount(), vibrations + 1);
  float mass = 0;
  for (GameObject* p : pieces) {
    EXPECT_NE(p->GetComponent<Hazzard>(), nullptr) << "pieces of a hazard are hazards";
    EXPECT_FALSE(p->GetComponent<Sliceable2D>()->enabled());
    mass += p->GetComponent<Rigidbody2D>()->mass();
  }
  EXPECT_NEAR(mass, 1, 1e-4f);
}

TEST_F(OnSliceTest, WithVibrationOffACutStillSoundsButDoesNotVibrate) {
  session->vibrationActive = false;
  GameObject& mango = Thrown(true);
  const int vibrations = Haptics::playedCount();
  Cut(mango);
  EXPECT_EQ(Haptics::playedCount(), vibrations);
  EXPECT_NE(audio->Find(&slash), nullptr);
}

TEST_F(OnSliceTest, APieceCrossingTheSwipeAgainIsNotCut) {
  scene().Create({.name = "Swipe"}).AddComponent<SwipeTracker>();
  GameObject& mango = Thrown(true);
  mango.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  mango.GetComponent<Rigidbody2D>()->SetAngularVelocity(0);
  auto screen = [](Vector2 w) { return Vector2{540 + w.x * 100, 960 + w.y * 100}; };
  auto swipe = [&](float y) {
    for (float x : {-4.0f, 4.0f}) {
      Input::SetPointerPosition(screen({x, y}));
      Input::SetPointerButton(0, true);
      stepped.Step();
    }
    Input::SetPointerButton(0, false);
    stepped.Step();
  };
  swipe(1.1f);
  std::vector<Sliceable2D*> pieces = scene().FindObjectsOfType<Sliceable2D>();
  ASSERT_EQ(pieces.size(), 2u);
  const int vibrations = Haptics::playedCount();
  const int bursts = splats->burstCount();
  for (Sliceable2D* p : pieces) {  // hold them where the next swipe passes
    p->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    p->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  }
  for (float y : {1.0f, 1.2f, 0.9f}) swipe(y);
  EXPECT_EQ(scene().FindObjectsOfType<Sliceable2D>().size(), 2u) << "no piece was cut again";
  EXPECT_EQ(Haptics::playedCount(), vibrations);
  EXPECT_EQ(splats->burstCount(), bursts);
}

TEST(AutoDestroyAfterPlay, RemovesItsEffectOnceTheParticlesAreDone) {
  struct Case {
    std::string name;
    bool onChild;
    bool withParticles;
    double alive;  // seconds the effect is still there
  };
  for (const Case& c : std::vector<Case>{{"on the object", false, true, 0.2},
                                         {"on a child", true, true, 0.2},
                                         {"with no particle system", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    SteppedScene stepped;
    GameObject& fx = stepped.scene().Create({.name = "Effect"});
    GameObject& holder = c.onChild ? stepped.scene().Create({.name = "Burst", .parent = &fx}) : fx;
    if (c.withParticles) {
      auto& ps = holder.AddComponent<ParticleSystem>();
      ps.duration = 0.1f;
      ps.bursts = {{.time = 0, .count = 4}};
      ps.startLifetimeMin = ps.startLifetimeMax = 0.3f;
      ps.Play();
    }
    fx.AddComponent<AutoDestroyAfterPlay>();
    Ref<GameObject> ref(fx);
    if (c.alive > 0) {
      stepped.RunFor(c.alive);
      EXPECT_TRUE(ref) << "still playing";
    }
    stepped.RunFor(0.6);
    EXPECT_FALSE(ref);
  }
}

}  // namespace
}  // namespace jb::test
