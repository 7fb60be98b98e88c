#pragma once
// RecordingAnalyticsSink: keeps every event sent, and each as the JSON line the file would hold (without the
// time stamp), for tests that check what the game sent.

#include <string>
#include <vector>

#include "platform/kits/analytics/AnalyticsSink.h"

namespace jb::test {

class RecordingAnalyticsSink final : public AnalyticsSink {
 public:
  std::vector<AnalyticsEvent> events;
  std::vector<std::string> lines;

  void Send(const AnalyticsEvent& event) override {
    events.push_back(event);
    lines.push_back(ToJsonLine(event));
  }
};

}  // namespace jb::test
