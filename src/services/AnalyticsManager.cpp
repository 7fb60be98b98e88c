/*
 * Each method builds one event and sends it at once through service(), which falls back to the
 * shared null sink, so no method checks `sink` itself.
 */
#include "services/AnalyticsManager.h"

#include "platform/kits/analytics/NullAnalyticsSink.h"

namespace jb {

AnalyticsSink& AnalyticsManager::service() const { return sink ? *sink : NullAnalyticsSink::Shared(); }

void AnalyticsManager::LevelStart(int32_t level) { service().Send(AnalyticsEvent::LevelStart("LEVEL_START", level)); }

void AnalyticsManager::LevelEnd(int32_t level) { service().Send(AnalyticsEvent::LevelStart("LEVEL_END", level)); }

void AnalyticsManager::RewardedAd(int32_t currentDay, float currentMoney, int32_t currentFruits) {
  // The three values are chained onto the event before Send receives it, so they travel together.
  service().Send(AnalyticsEvent::AdStart(true, AdvertisingNetwork::LocalTest)
                     .With("Day", currentDay)
                     .With("Money", currentMoney)
                     .With("Fruits", currentFruits));
}

}  // namespace jb
