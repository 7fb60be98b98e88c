/*
 * Binds the shared clock, preferences, input and random state to values of its own, then builds a
 * scene on top of them. Each step moves the clock first and runs the frame second, so a frame sees
 * the time it has just been given. Since the bound state is global, two of these alive at once
 * would overwrite each other's bindings.
 */
#include "support/SteppedScene.h"

namespace jb::test {

SteppedScene::SteppedScene(Scene::Builder builder, uint64_t seed, double unixStart)
    : clock_(unixStart), store_(KeyValueStore::InMemory()) {
  Time::Bind(&clock_);
  Time::Reset();
  Time::SetTimeScale(1);
  Input::Reset();
  Random::InitState(seed);
  Prefs::Bind(store_.get());
  scene_ = std::make_unique<Scene>(std::move(builder));
}

SteppedScene::~SteppedScene() {
  // The scene goes first, so that what its objects do on destruction still finds the store and
  // clock bound.
  scene_.reset();
  Prefs::Bind(nullptr);
  Time::Bind(nullptr);
}

void SteppedScene::Restart(Scene::Builder builder) {
  // Without this reset the new scene would be built while the old one still lived, because
  // make_unique runs before the assignment frees the old.
  scene_.reset();
  Time::SetTimeScale(1);
  scene_ = std::make_unique<Scene>(std::move(builder));
}

void SteppedScene::Step(int n, double dt) {
  for (int i = 0; i < n; ++i) {
    clock_.Advance(dt);
    scene_->Frame();
    Input::BeginFrame();
  }
}

void SteppedScene::RunFor(double seconds, double dt) {
  // The small margin absorbs rounding in the summed steps: ten steps of 0.1 from zero add up to
  // just under 1, and without it an eleventh frame would run.
  const double end = clock_.Seconds() + seconds - 1e-9;
  while (clock_.Seconds() < end) Step(1, dt);
}

}  // namespace jb::test
