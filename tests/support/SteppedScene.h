#pragma once
// A scene on a stepped clock for tests: time moves only when the test says so.

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/storage/KeyValueStore.h"

namespace jb::test {

class SteppedScene {
 public:
  // The store is in memory unless the test binds another; the seed fixes every random draw.
  explicit SteppedScene(Scene::Builder builder = {}, uint64_t seed = 1, double unixStart = 1.8e9);
  ~SteppedScene();

  Scene& scene() { return *scene_; }
  SteppedClock& clock() { return clock_; }
  KeyValueStore& store() { return *store_; }

  // Ends the scene (every OnDestroy runs, as when the game is left) and starts a new one on the same store
  // and clock, as the next launch of the game would.
  void Restart(Scene::Builder builder);

  // Advances the clock by dt and runs one frame, n times.
  void Step(int n = 1, double dt = 1.0 / 60.0);
  // Runs frames of dt until `seconds` of clock time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0);

 private:
  SteppedClock clock_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace jb::test
