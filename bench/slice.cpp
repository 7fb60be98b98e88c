// The cost of one cut: a fruit-sized octagon with a body, a picture and slice particles cut into two pieces,
// measured against the same object made and removed without the cut. Also the geometry alone, and the swipe's
// test of one segment against twenty fruit in flight that it does not touch (paid every frame of a swipe).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kits/slicekit/PolygonCut.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/Slicer.h"
#include "platform/kits/slicekit/SwipeTracker.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace jb {
namespace {

std::vector<Vector2> Octagon(float r) {
  std::vector<Vector2> o;
  for (int i = 0; i < 8; ++i) {
    const float a = (22.5f + 45.0f * static_cast<float>(i)) * kDeg2Rad;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

// A scene on a stepped clock with one fruit template, as the game's templates are made.
struct Bench {
  SteppedClock clock{0};
  Scene scene;
  GameObject* fruit = nullptr;
  GameObject* holder = nullptr;

  Bench() {
    Time::Bind(&clock);
    Time::Reset();
    scene.Create({.name = "Main Camera"}).AddComponent<Camera>();
    holder = &scene.Create({.name = "Spawner"});
    fruit = &scene.CreateTemplate({.name = "Mango"});
    fruit->AddComponent<Rigidbody2D>().SetMass(1.2f);
    fruit->AddComponent<PolygonCollider2D>().SetPoints(Octagon(0.55f));
    PixelImage pixels;
    pixels.width = pixels.height = 128;
    pixels.pixels.assign(128 * 128, 0xffaa22ffu);
    fruit->AddComponent<SpriteRenderer>().sprite.texture = Texture::FromPixels(pixels);
    fruit->AddComponent<Sliceable2D>();
    fruit->AddComponent<SliceParticles>();
    Frame();
  }
  ~Bench() {
    scene.Teardown();
    Time::Bind(nullptr);
  }
  void Frame() {
    clock.Advance(1.0 / 60);
    scene.Frame();
  }
  void Clear() {
    for (GameObject* o : holder->children()) scene.Destroy(*o);
    for (GameObject* root : scene.roots())
      if (root->name == "SliceBurst") scene.Destroy(*root);
    Frame();
  }
};

void BM_MakeAndRemoveFruit(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&b.scene.Instantiate(*b.fruit, b.holder));
    b.Clear();
  }
}
BENCHMARK(BM_MakeAndRemoveFruit)->Unit(benchmark::kMicrosecond);

void BM_MakeCutAndRemoveFruit(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    GameObject& whole = b.scene.Instantiate(*b.fruit, b.holder);
    benchmark::DoNotOptimize(Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {-2, 0.1f}, {2, -0.05f}));
    b.Clear();
  }
}
BENCHMARK(BM_MakeCutAndRemoveFruit)->Unit(benchmark::kMicrosecond);

void BM_SplitOctagonOutline(benchmark::State& state) {
  const std::vector<Vector2> outline = Octagon(0.55f);
  std::vector<Vector2> left, right;
  for (auto _ : state) {
    PolygonCut::SplitByLine(outline, {-2, 0.1f}, {2, -0.05f}, left, right);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
}
BENCHMARK(BM_SplitOctagonOutline)->Unit(benchmark::kNanosecond);

void BM_SwipeSegmentPastTwentyFruit(benchmark::State& state) {
  Bench b;
  for (int i = 0; i < 20; ++i) {
    GameObject& f = b.scene.Instantiate(*b.fruit, b.holder);
    f.transform.localPosition = {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5), 0};
    f.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  }
  auto& swipe = b.scene.Create({.name = "Swipe"}).AddComponent<SwipeTracker>();
  b.Frame();
  swipe.BeginSwipe({-4, -3});
  float x = -4;
  for (auto _ : state) {
    x = x > 4 ? -4 : x + 0.3f;
    swipe.MoveSwipe({x, -3});  // below every fruit: tested, never cut
  }
  benchmark::DoNotOptimize(swipe.cutCount());
}
BENCHMARK(BM_SwipeSegmentPastTwentyFruit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jb
