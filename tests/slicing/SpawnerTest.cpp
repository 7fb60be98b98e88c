// The spawner on a stepped scene with real bodies: small fruit and hazard templates, a session in memory.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "records/Hazzard.h"
#include "slicing/Spawner.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame
constexpr Vector3 kSpawnerAt{0, -5, 0};

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = &scene().Create({.name = "GameManager"}).AddComponent<GameManager>();
    audio = &scene().Create({.name = "AudioManager"}).AddComponent<AudioManager>();
    audio->uiAudioSource = &audio->gameObject().AddComponent<AudioSource>();
    throwSound.name = "throw";
    throwSound.volume = 1;
    throwSound.clips = {AudioClip::FromSamples("whoosh", std::vector<float>(4800, 0.25f), 1, 48000)};
    spawnerObject = &scene().Create({.name = "Spawner", .position = kSpawnerAt});
    spawner = &spawnerObject->AddComponent<Spawner>();
    spawner->hazzards = {&HazardTemplate("Bomb")};
    spawner->throwSound = &throwSound;
    mango = &FruitTemplate(FruitType::Mango);
    banana = &FruitTemplate(FruitType::Banana);
    kiwi = &FruitTemplate(FruitType::Kiwi);
    // The first frame starts both: the session empties its lists, the spawner starts its stopwatch. A quarter
    // second keeps every later clock reading an exact binary fraction when frames of 0.25 follow.
    stepped.Step(1, 0.25);
    session->SetTutorialStep(5);
    session->SetFruitAmmount(100);
    session->SetDay(1);
    session->currentFruits = {Entry(*mango), Entry(*banana), Entry(*kiwi)};
  }

  Scene& scene() { return stepped.scene(); }
  void Frames(int n, double dt = kFrame) { stepped.Step(n, dt); }

  // Placed away from the spawner and turned, so a throw that keeps the template's placement shows.
  GameObject& FruitTemplate(FruitType kind, float mass = 1) {
    GameObject& t = scene().CreateTemplate(
        {.name = std::string(FruitTypeName(kind)), .position = {3, 7, 0}, .eulerAngles = {0, 0, 45.5f}});
    t.AddComponent<Rigidbody2D>().SetMass(mass);
    t.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    t.AddComponent<Fruit>().fruitType = kind;
    return t;
  }
  GameObject& HazardTemplate(const std::string& name) {
    GameObject& t = scene().CreateTemplate({.name = name, .position = {-3, 7, 0}});
    t.AddComponent<Rigidbody2D>();
    t.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    t.AddComponent<Hazzard>().damage = 1;
    return t;
  }
  static FruitObject Entry(const GameObject& prefab) {
    FruitObject entry;
    entry.fruitType = prefab.GetComponent<Fruit>()->fruitType;
    entry.prefabName = prefab.name;
    entry.fruitPrefab = &prefab;
    return entry;
  }

  const std::vector<GameObject*>& Thrown() const { return spawnerObject->children(); }
  int CountThrown(bool hazards) const {
    int n = 0;
    for (GameObject* o : Thrown()) n += (o->GetComponent<Hazzard>() != nullptr) == hazards ? 1 : 0;
    return n;
  }
  // The index in currentFruits of a thrown fruit, or -1 for a hazard.
  int EntryOf(const GameObject& thrown) const {
    const Fruit* fruit = thrown.GetComponent<Fruit>();
    if (!fruit) return -1;
    for (size_t i = 0; i < session->currentFruits.size(); ++i)
      if (session->currentFruits[i].fruitType == fruit->fruitType) return static_cast<int>(i);
    return -2;
  }
  // Real-clock moments of the frames in which something was thrown.
  std::vector<double> ThrowMoments(double seconds) {
    std::vector<double> moments;
    const double end = stepped.clock().Seconds() + seconds;
    size_t count = Thrown().size();
    while (stepped.clock().Seconds() < end) {
      Frames(1);
      if (Thrown().size() > count) moments.push_back(stepped.clock().Seconds());
      EXPECT_LE(Thrown().size(), count + 1) << "two throws in one frame";
      count = Thrown().size();
    }
    return moments;
  }

  SoundAsset throwSound;  // declared before the scene: it outlives it
  SteppedScene stepped;
  GameManager* session = nullptr;
  AudioManager* audio = nullptr;
  GameObject* spawnerObject = nullptr;
  Spawner* spawner = nullptr;
  GameObject* mango = nullptr;
  GameObject* banana = nullptr;
  GameObject* kiwi = nullptr;
};

// The first thing to know: a second of real time after it starts, the spawner throws a fruit from its own
// origin at a whole-degree angle with the throw sound, and the one-step force over the body's mass sends it
// up with a spin.
TEST_F(SpawnerTest, ThrowsAFruitThatRisesFromItsOrigin) {
  GameObject& heavy = FruitTemplate(FruitType::Sandia, 2);
  session->currentFruits = {Entry(heavy)};
  spawner->minTorque = spawner->maxTorque = 50;

  Frames(49);  // 0.98 s
  EXPECT_TRUE(Thrown().empty());
  for (int i = 0; i < 3 && Thrown().empty(); ++i) Frames(1);  // the frame that passes 1 s
  ASSERT_EQ(Thrown().size(), 1u);
  GameObject& fruit = *Thrown()[0];
  EXPECT_EQ(fruit.GetComponent<Fruit>()->fruitType, FruitType::Sandia);
  EXPECT_FLOAT_EQ(fruit.transform.position().x, kSpawnerAt.x);
  EXPECT_FLOAT_EQ(fruit.transform.position().y, kSpawnerAt.y);
  const float angle = fruit.transform.eulerAngles().z;
  EXPECT_EQ(angle, std::floor(angle));
  EXPECT_GE(angle, 0);
  EXPECT_LT(angle, 360);
  EXPECT_EQ(session->FruitAmmount(), 99);
  EXPECT_TRUE(audio->uiAudioSource->isPlaying());
  EXPECT_NE(audio->Find(&throwSound), nullptr);

  auto& body = *fruit.GetComponent<Rigidbody2D>();
  Frames(1);  // the step that carries the force
  EXPECT_NEAR(body.velocity().x, 0, 1e-4f);
  EXPECT_NEAR(body.velocity().y, 500 * 0.02f / 2 - 9.81f * 0.02f, 1e-3f);
  // A disc of 2 kg and radius 0.3 has an inertia of 0.09: 50 x 0.02 / 0.09 rad/s.
  EXPECT_NEAR(body.angularVelocity(), 50 * 0.02f / 0.09f * 57.29578f, 0.5f);
  Frames(20);
  EXPECT_GT(body.position().y, kSpawnerAt.y + 1);  // about 1.2 m up after 0.4 s
  EXPECT_GT(body.velocity().y, 0);
}

struct PaceCase {
  const char* name;
  float timeScale;
};

class ThrowPace : public SpawnerTest, public ::testing::WithParamInterface<PaceCase> {};

// Throws come 0.8 to 1.1 real seconds apart, whatever the time scale, and the interval is redrawn each time.
TEST_P(ThrowPace, IntervalsRunOnRealTime) {
  Time::SetTimeScale(GetParam().timeScale);
  const std::vector<double> moments = ThrowMoments(30);
  ASSERT_GE(moments.size(), 26u);
  ASSERT_LE(moments.size(), 37u);
  double shortest = 10, longest = 0;
  for (size_t i = 1; i < moments.size(); ++i) {
    const double gap = moments[i] - moments[i - 1];
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  EXPECT_GT(shortest, 0.8);
  EXPECT_LE(longest, 1.1 + kFrame + 1e-6);
  EXPECT_GT(longest - shortest, 0.1);  // not one fixed interval
}

INSTANTIATE_TEST_SUITE_P(Spawner, ThrowPace,
                         ::testing::Values(PaceCase{"NormalTime", 1}, PaceCase{"SlowMotion", 0.25f},
                                           PaceCase{"FastForward", 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// Exactly the required time is not enough; the throw waits for the next frame after it.
TEST_F(SpawnerTest, NeedsStrictlyMoreThanTheRequiredTime) {
  spawner->timerRequired = 0.5f;
  Frames(2, 0.25);  // exactly 0.5 s since the start
  EXPECT_TRUE(Thrown().empty());
  Frames(1, 0.25);
  EXPECT_EQ(Thrown().size(), 1u);
}

struct HoldCase {
  const char* name;
  void (*hold)(Spawner&);
  void (*release)(Spawner&);
};

class HeldSpawner : public SpawnerTest, public ::testing::WithParamInterface<HoldCase> {};

// While held nothing is thrown; since the stopwatch kept running, the first running frame throws at once.
TEST_P(HeldSpawner, ThrowsNothingWhileHeldAndAtOnceAfter) {
  GetParam().hold(*spawner);
  Frames(250);  // 5 s
  EXPECT_TRUE(Thrown().empty());
  EXPECT_EQ(spawner->fruitsBeforeHazzard, 0);
  GetParam().release(*spawner);
  Frames(1);
  EXPECT_EQ(Thrown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Spawner, HeldSpawner,
    ::testing::Values(HoldCase{"TimeScaleZero", [](Spawner&) { Time::SetTimeScale(0); },
                               [](Spawner&) { Time::SetTimeScale(1); }},
                      HoldCase{"SwitchedOff", [](Spawner& s) { s.SetActive(false); },
                               [](Spawner& s) { s.SetActive(true); }}),
    [](const auto& p) { return std::string(p.param.name); });

struct StockCase {
  const char* name;
  int tutorialStep;
  int stock;
  size_t thrown;
  int stockAfter;
};

class StockRule : public SpawnerTest, public ::testing::WithParamInterface<StockCase> {};

// Without stock nothing is thrown once the first tutorial steps are done; before that fruit is free.
TEST_P(StockRule, StockAndTutorialStepDecideTheThrow) {
  const StockCase& c = GetParam();
  session->SetTutorialStep(c.tutorialStep);
  session->SetFruitAmmount(c.stock);
  Frames(75);  // 1.5 s: room for one throw only
  EXPECT_EQ(Thrown().size(), c.thrown);
  EXPECT_EQ(session->FruitAmmount(), c.stockAfter);
}

INSTANTIATE_TEST_SUITE_P(Spawner, StockRule,
                         ::testing::Values(StockCase{"StockAfterTutorial", 5, 3, 1, 2},
                                           StockCase{"NoStockAfterTutorial", 5, 0, 0, 0},
                                           StockCase{"NoStockAtStep4", 4, 0, 0, 0},
                                           StockCase{"StockAtStep4IsKept", 4, 2, 1, 2},
                                           StockCase{"NoStockAtStep3", 3, 0, 1, 0},
                                           StockCase{"NoStockAtStep1", 1, 0, 1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each fruit uses one unit and each hazard none; the first three throws are fruit even on a late day.
TEST_F(SpawnerTest, EveryFruitUsesOneUnitAndHazardsNone) {
  session->SetDay(60);
  ThrowMoments(40);
  ASSERT_GE(Thrown().size(), 30u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(Thrown()[static_cast<size_t>(i)]->GetComponent<Fruit>(), nullptr) << i;
  EXPECT_GT(CountThrown(true), 5);
  EXPECT_EQ(session->FruitAmmount(), 100 - CountThrown(false));
}

// A hazard takes no part in the same-fruit run and leaves the stock alone.
TEST_F(SpawnerTest, HazardLeavesFruitStateAlone) {
  session->SetDay(60);
  for (int i = 0; i < 3; ++i) spawner->ThrowFruit();
  int hazards = 0;
  for (int i = 0; i < 200 && hazards < 5; ++i) {
    const int last = spawner->lastFruit, same = spawner->sameFruit, stock = session->FruitAmmount();
    spawner->ThrowFruit();
    if (EntryOf(*Thrown().back()) != -1) continue;
    ++hazards;
    EXPECT_EQ(spawner->lastFruit, last);
    EXPECT_EQ(spawner->sameFruit, same);
    EXPECT_EQ(session->FruitAmmount(), stock);
  }
  EXPECT_EQ(hazards, 5);
}

struct ChanceCase {
  int day;
  float chance;
};

class HazardChance : public SpawnerTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(HazardChance, FirstThreeAttemptsAreSafeThenTheDayDecides) {
  session->SetDay(GetParam().day);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(spawner->GetProvability(), 0) << "attempt " << i + 1;
  EXPECT_FLOAT_EQ(spawner->GetProvability(), GetParam().chance);
  EXPECT_FLOAT_EQ(spawner->GetProvability(), GetParam().chance);
  EXPECT_EQ(spawner->fruitsBeforeHazzard, 5);
}

INSTANTIATE_TEST_SUITE_P(Spawner, HazardChance,
                         ::testing::Values(ChanceCase{0, 0.2f}, ChanceCase{4, 0.2f}, ChanceCase{5, 0.3f},
                                           ChanceCase{14, 0.3f}, ChanceCase{15, 0.4f}, ChanceCase{29, 0.4f},
                                           ChanceCase{30, 0.5f}, ChanceCase{49, 0.5f}, ChanceCase{50, 0.6f},
                                           ChanceCase{365, 0.6f}),
                         [](const auto& p) { return "Day" + std::to_string(p.param.day); });

class HazardShare : public SpawnerTest, public ::testing::WithParamInterface<ChanceCase> {};

// Over many attempts, the share of hazards follows the day's chance (a hazard when the draw is at most it).
TEST_P(HazardShare, FollowsTheDaysChance) {
  session->SetDay(GetParam().day);
  constexpr int kAttempts = 600;
  for (int i = 0; i < kAttempts; ++i) spawner->ThrowFruit();
  ASSERT_EQ(Thrown().size(), static_cast<size_t>(kAttempts));
  const float share = static_cast<float>(CountThrown(true)) / (kAttempts - 3);
  EXPECT_NEAR(share, GetParam().chance, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Spawner, HazardShare, ::testing::Values(ChanceCase{1, 0.2f}, ChanceCase{50, 0.6f}),
                         [](const auto& p) { return "Day" + std::to_string(p.param.day); });

// After every fruit draw lastFruit holds the drawn index. Against a run count kept here, the entry thrown is
// the drawn one for the first two draws of a run and the next one (wrapping to the first) from the third on.
TEST_F(SpawnerTest, ThirdSameDrawInARowThrowsTheNextEntry) {
  const int n = static_cast<int>(session->currentFruits.size());
  int previousDraw = -1, run = 0, shifted = 0, wrapped = 0;
  for (int i = 0; i < 900; ++i) {
    spawner->ThrowFruit();
    const int thrown = EntryOf(*Thrown().back());
    if (thrown == -1) continue;  // hazards do not break a run
    const int drawn = spawner->lastFruit;
    run = drawn == previousDraw ? run + 1 : 1;
    previousDraw = drawn;
    ASSERT_EQ(spawner->sameFruit, run - 1);
    const int expected = run >= 3 ? (drawn + 1) % n : drawn;
    ASSERT_EQ(thrown, expected) << "draw " << drawn << ", run of " << run;
    shifted += run >= 3 ? 1 : 0;
    wrapped += run >= 4 && drawn == n - 1 ? 1 : 0;  // 2, 2, 0, 0 for the last entry
  }
  EXPECT_GT(shifted, 10);
  EXPECT_GT(wrapped, 0);
}

TEST_F(SpawnerTest, SingleKindIsAlwaysThatKind) {
  session->currentFruits = {Entry(*kiwi)};
  session->SetDay(1);
  for (int i = 0; i < 100; ++i) spawner->ThrowFruit();
  EXPECT_GT(spawner->sameFruit, 10);
  for (GameObject* o : Thrown()) {
    if (const Fruit* f = o->GetComponent<Fruit>()) {
      EXPECT_EQ(f->fruitType, FruitType::Kiwi);
    }
  }
}

// An empty list ends each attempt before it counts; the check repeats every frame until there is fruit.
TEST_F(SpawnerTest, EmptyFruitListThrowsNothingAndCountsNothing) {
  session->currentFruits.clear();
  Frames(150);
  EXPECT_TRUE(Thrown().empty());
  EXPECT_EQ(spawner->fruitsBeforeHazzard, 0);
  EXPECT_EQ(session->FruitAmmount(), 100);
  session->currentFruits = {Entry(*mango)};
  Frames(1);
  EXPECT_EQ(Thrown().size(), 1u);
}

// A catalogue entry without its template counts the attempt but throws nothing and uses no stock.
TEST_F(SpawnerTest, AbsentTemplateEndsTheAttempt) {
  FruitObject withoutTemplate;
  withoutTemplate.fruitType = FruitType::Pera;
  session->currentFruits = {withoutTemplate};
  spawner->ThrowFruit();
  EXPECT_TRUE(Thrown().empty());
  EXPECT_EQ(spawner->fruitsBeforeHazzard, 1);
  EXPECT_EQ(session->FruitAmmount(), 100);
}

// A scene without hazard templates plays on with fruit and says so once.
TEST_F(SpawnerTest, WithoutHazardTemplatesFruitIsThrown) {
  LogCapture log;
  spawner->hazzards.clear();
  session->SetDay(60);
  for (int i = 0; i < 50; ++i) spawner->ThrowFruit();
  EXPECT_EQ(Thrown().size(), 50u);
  EXPECT_EQ(CountThrown(true), 0);
  EXPECT_EQ(session->FruitAmmount(), 50);
  size_t warnings = 0;
  for (size_t at = log.text().find("no hazard template"); at != std::string::npos;
       at = log.text().find("no hazard template", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u);
}

// Clean removes what is in flight, the fruit and hazards thrown and the pieces cut from them, and their bodies.
TEST_F(SpawnerTest, CleanRemovesEverythingInFlight) {
  session->SetDay(60);
  for (int i = 0; i < 12; ++i) spawner->ThrowFruit();
  ASSERT_GT(CountThrown(true), 0);
  scene().Create({.name = "Piece", .parent = spawnerObject}).AddComponent<Rigidbody2D>();
  std::vector<Ref<GameObject>> inFlight(Thrown().begin(), Thrown().end());
  Frames(1);
  ASSERT_EQ(scene().System<PhysicsWorld>().bodyCount(), 13);

  spawner->Clean();
  Frames(1);
  for (const auto& o : inFlight) EXPECT_FALSE(o);
  EXPECT_TRUE(Thrown().empty());
  EXPECT_EQ(scene().System<PhysicsWorld>().bodyCount(), 0);
  EXPECT_TRUE(spawner->IsAlive());

  spawner->Clean();  // nothing left: nothing happens
  Frames(1);
  EXPECT_TRUE(spawner->IsAlive());
  spawner->ThrowFruit();
  EXPECT_EQ(Thrown().size(), 1u);
}

}  // namespace
}  // namespace jb::test
