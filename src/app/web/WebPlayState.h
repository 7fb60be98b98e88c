#pragma once
// Tells the page whether a day is in play, so it holds the screen awake only then (Module.juicebarPlaying).
//
// It watches the game from outside, through what any back end sees: a day begins with the analytics event
// "level_start" named "LEVEL_START" and ends with the one named "LEVEL_END"; a return to the menu reloads the
// scene; an open popup (the pause popup, the shop, a prompt) holds game time at 0. So a day is in play from
// its start to its end or the next reload, while game time runs.

#include <memory>

#include "platform/core/Scene.h"
#include "platform/kits/analytics/AnalyticsSink.h"

namespace jb {

class WebPlayState {
 public:
  // Events go on to `next`, the sink the game would have had.
  explicit WebPlayState(AnalyticsSink& next);
  WebPlayState(const WebPlayState&) = delete;
  WebPlayState& operator=(const WebPlayState&) = delete;

  // The sink to hand to the game's services.
  AnalyticsSink& analytics() { return sink_; }
  // Follows the scene's frames and reloads; once, before it is built.
  void Attach(Scene& scene);
  bool playing() const { return told_; }

 private:
  class Sink final : public AnalyticsSink {
   public:
    Sink(WebPlayState& owner, AnalyticsSink& next) : owner_(owner), next_(next) {}
    void Send(const AnalyticsEvent& event) override;

   private:
    WebPlayState& owner_;
    AnalyticsSink& next_;
  };
  class Watch;

  // After each frame and at a reload: tells the page when the answer changed.
  void Update();

  Sink sink_;
  bool dayOpen_ = false;
  bool told_ = false;
};

}  // namespace jb
