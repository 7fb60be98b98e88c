#include "app/web/WebPlayState.h"

#include <emscripten.h>

#include <string>
#include <variant>

#include "platform/core/Time.h"

namespace jb {

class WebPlayState::Watch final : public SceneSystem {
 public:
  explicit Watch(WebPlayState& owner) : owner_(owner) {}
  void EndFrame() override { owner_.Update(); }
  // Back to the menu (or quitting): whatever day was open is over.
  void OnTeardownBegin() override {
    owner_.dayOpen_ = false;
    owner_.Update();
  }

 private:
  WebPlayState& owner_;
};

WebPlayState::WebPlayState(AnalyticsSink& next) : sink_(*this, next) {}

void WebPlayState::Attach(Scene& scene) { scene.AddSystem(std::make_unique<Watch>(*this)); }

void WebPlayState::Sink::Send(const AnalyticsEvent& event) {
  if (event.kind == "level_start") {
    for (const AnalyticsParameter& p : event.parameters) {
      const auto* name = std::get_if<std::string>(&p.value);
      if (p.name != "level_name" || !name) continue;
      if (*name == "LEVEL_START") owner_.dayOpen_ = true;
      if (*name == "LEVEL_END") owner_.dayOpen_ = false;
    }
  }
  next_.Send(event);
}

void WebPlayState::Update() {
  const bool playing = dayOpen_ && Time::timeScale() > 0;
  if (playing == told_) return;
  told_ = playing;
  MAIN_THREAD_EM_ASM(
      {
        if (Module.juicebarPlaying) Module.juicebarPlaying($0 != 0);
      },
      playing ? 1 : 0);
}

}  // namespace jb
