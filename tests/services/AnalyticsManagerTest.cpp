// AnalyticsManager: the three events the game sends, exactly as the analytics file holds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AnalyticsManager.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// Drives the analytics component of a stepped scene with a recording sink attached, then compares
// the serialised lines in call order. The start and the end of a day both go out as level_start
// and differ only in level_name, while the advert call adds day, money and fruit count as custom
// fields.
TEST(AnalyticsManagerTest, TheDayEventsAreLevelStartsAndTheVideoRequestARewardedAdvertStart) {
  test::SteppedScene world;
  test::RecordingAnalyticsSink sink;
  AnalyticsManager& analytics = world.scene().Create({.name = "Analytics"}).AddComponent<AnalyticsManager>();
  analytics.sink = &sink;

  analytics.LevelStart(4);
  analytics.LevelEnd(4);
  analytics.RewardedAd(4, 0.5f, 27);
  analytics.RewardedAd(-2, 1234.56f, 0);
  EXPECT_EQ(sink.lines,
            (std::vector<std::string>{
                R"({"event":"level_start","parameters":{"level_name":"LEVEL_START","level_index":4},"custom":{}})",
                R"({"event":"level_start","parameters":{"level_name":"LEVEL_END","level_index":4},"custom":{}})",
                R"({"event":"ad_start","parameters":{"rewarded":true,"network":"local_test"},"custom":{"Day":4,"Money":0.5,"Fruits":27}})",
                R"({"event":"ad_start","parameters":{"rewarded":true,"network":"local_test"},"custom":{"Day":-2,"Money":1234.56,"Fruits":0}})",
            }));
  // Index 2 is the first advert and custom[1] its Money entry; the written text 0.5 alone would
  // not tell a float from a double.
  EXPECT_EQ(sink.events[2].custom[1].value, AnalyticsValue(0.5f)) << "the money stays a 32-bit real";

  analytics.sink = nullptr;
  analytics.LevelStart(5);  // no sink: nothing is sent, nothing breaks
  EXPECT_EQ(sink.events.size(), 4u);
}

}  // namespace
}  // namespace jb
