#pragma once
// The scenes the frame figures are measured on, shared by the benchmarks in bench/ and `juicebar --bench`.
//
//   - BenchStage: a stepped clock and a scene with a camera, on the open display (an offscreen 540 x 960 one
//     is opened when none is, and closed again with the stage).
//   - BusyPlayScene: the play frame at its busiest: the background, fruit and pieces in flight (thrown bodies
//     that are thrown up again once they fall out), splats painted, and on request the interface of a day: the
//     customers' row, the meters, labels and an open popup.
//   - BenchGame: the game's own scene as the program builds it, on an in-memory store of its own (so a bench
//     never touches a player's progress and always starts a new game), with local adverts, no analytics and
//     a stepped clock.
// Everything is placed from the game's one generator, seeded by the stage, so two runs draw the same frames.

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/kits/analytics/NullAnalyticsSink.h"
#include "platform/render/Sprite.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {

class RenderSystem;
class SplatManager;
struct GameAssets;

class BenchStage {
 public:
  BenchStage();
  ~BenchStage();
  BenchStage(const BenchStage&) = delete;
  BenchStage& operator=(const BenchStage&) = delete;

  Scene& scene() { return *scene_; }
  RenderSystem& render();
  // One frame of 1/60 s: the update, and the render as its draw mode says.
  void Frame();
  // A thrown fruit: a sprite, with a body (thrown up again whenever it has fallen out) when asked, anywhere on
  // the screen at the start.
  GameObject& Fruit(const Sprite& sprite, bool body);

 private:
  SteppedClock clock_{0};
  std::unique_ptr<Scene> scene_;
  bool ownsDisplay_ = false;
};

struct BusyPlaySetup {
  int inFlight = 60;
  int splats = 20000;
  // The customers' row, the meters, labels and an open popup over the play.
  bool interface = true;
  // Art paths as Texture::Load takes them.
  std::string fruitArt = "art/fruit_orange.svg";
  std::string pieceArt = "art/cut_orange.svg";
  std::string backgroundArt = "art/background.svg";
};

class BusyPlayScene : public BenchStage {
 public:
  explicit BusyPlayScene(const BusyPlaySetup& setup = {});
  SplatManager& splats() { return *splats_; }
  // The frame that painted every splat into its layer, once.
  double paintMs() const { return paintMs_; }

 private:
  SplatManager* splats_ = nullptr;
  double paintMs_ = 0;
};

class BenchGame {
 public:
  // Binds the store and the clock, and builds the scene; the assets' services are pointed at this game's.
  explicit BenchGame(std::shared_ptr<GameAssets> assets);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
  Scene& scene() { return *scene_; }
  RenderSystem& render();
  SteppedClock& clock() { return clock_; }

 private:
  std::unique_ptr<KeyValueStore> store_ = KeyValueStore::InMemory();
  LocalAdNetwork ads_;
  NullAnalyticsSink analytics_;
  SteppedClock clock_{0};
  std::unique_ptr<Scene> scene_;
};

}  // namespace jb
