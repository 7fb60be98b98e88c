#pragma once
// NullAnalyticsSink: a game without analytics. Every event is dropped.

#include "platform/kits/analytics/AnalyticsSink.h"

namespace jb {

class NullAnalyticsSink final : public AnalyticsSink {
 public:
  void Send(const AnalyticsEvent&) override {}

  // The one every component without a sink of its own sends to; it holds no state.
  static NullAnalyticsSink& Shared() {
    static NullAnalyticsSink sink;
    return sink;
  }
};

}  // namespace jb
