#pragma once
// AnalyticsSink: where the analytics service delivers events. Sending never fails as far as the caller can
// tell: a sink that cannot deliver says so in the log and the game goes on.
//
// Implementations: NullAnalyticsSink (drops everything) and FileAnalyticsSink (JSON lines in the data
// folder). The app picks one and hands it to the scene.

#include "platform/kits/analytics/AnalyticsEvent.h"

namespace jb {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace jb
