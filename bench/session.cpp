// What a tap and a fruit cost the session in the game's own scene, mid-day with fruit in the blender:
//   - Mixer::SetTexture, composing the open order's juice picture onto the blender's juice;
//   - SatisfactionMeterUI::Calculate, judging the open order's tally against its recipe (run at every change
//     of the tally, so every piece that lands).
// The built-in player plays from the menu until an order holds fruit; then it stops and only the call is timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/BenchScene.h"
#include "app/Program.h"
#include "blending/Mixer.h"
#include "customers/SatisfactionMeterUI.h"
#include "platform/device/Platform.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"

namespace jb {
namespace {

// The game headless, played until the open order holds fruit.
class MidDay {
 public:
  MidDay() {
    if (!Platform::Start({.headless = true})) {
      error_ = Platform::error();
      return;
    }
    assets_ = LoadGameAssets(error_);
    if (!assets_) return;
    game_ = std::make_unique<BenchGame>(assets_);
    game_->render().SetDrawMode(DrawMode::OnRequest);
    Autoplay player(game_->scene());
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
      game_->clock().Advance(1.0 / 60.0);
      Platform::PollEvents(game_->scene());
      player.BeforeFrame();
      game_->scene().Frame();
      const GameManager* manager = game_->scene().FindObjectOfType<GameManager>();
      if (manager && manager->currentOrder && !manager->currentOrderClosed &&
          manager->currentOrder->currentAmmount > 1)
        return;
    }
    error_ = "ten minutes of autoplay never put fruit in an open order's blender";
  }
  ~MidDay() {
    game_.reset();
    assets_.reset();
    Platform::Stop();
  }
  bool ready(benchmark::State& state) {
    if (error_.empty()) return true;
    state.SkipWithError(error_.c_str());
    return false;
  }
  template <class T>
  T* Find() {
    return game_->scene().FindObjectOfType<T>();
  }

 private:
  std::string error_;
  std::shared_ptr<GameAssets> assets_;
  std::unique_ptr<BenchGame> game_;
};

void BM_MixerSetTexture(benchmark::State& state) {
  MidDay day;
  if (!day.ready(state)) return;
  Mixer* mixer = day.Find<Mixer>();
  if (!mixer) return state.SkipWithError("the scene has no blender");
  for (auto _ : state) mixer->SetTexture();
}
BENCHMARK(BM_MixerSetTexture)->Unit(benchmark::kMicrosecond);

void BM_SatisfactionMeterCalculate(benchmark::State& state) {
  MidDay day;
  if (!day.ready(state)) return;
  SatisfactionMeterUI* meter = day.Find<SatisfactionMeterUI>();
  if (!meter || !meter->progress) return state.SkipWithError("the scene has no satisfaction meter with its bar");
  const GameManager& session = GameManager::Instance();
  if (!session.currentOrder || session.currentOrderClosed) return state.SkipWithError("no open order to judge");
  state.counters["kinds"] = static_cast<double>(session.currentOrder->ammounts.size());
  state.counters["tally"] = session.currentOrder->currentAmmount;
  for (auto _ : state) meter->Calculate();
}
BENCHMARK(BM_SatisfactionMeterCalculate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jb
