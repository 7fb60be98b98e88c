#include "app/SittingState.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "customers/OrderUI.h"
#include "platform/core/Charconv.h"
#include "platform/storage/KeyValueStore.h"
#include "services/Advertising.h"

namespace jb {
namespace {

// Every key the game writes: the progress, the moments kept for gifts and videos, the sound switches and the
// language chosen.
constexpr const char* kGameKeys[] = {
    "Day",          "Money",  "Reputation",  "OrderCount", "FruitAmmount", "TutorialStep",
    "Vibration",    "Notification", "SatisfactionTutorial", "LastLogin",  "VideoReward",  "MusicOn",
    "EffectsOn",    "I18n_Lang",
};

// The store answers a read of another type with the caller's default, so two reads with different defaults
// tell which type a key holds.
ReplayHeader::StoredValue Look(const KeyValueStore& store, const char* key) {
  if (const int32_t v = store.GetInt(key, 0); v != 0 || store.GetInt(key, 1) == 0) return {'i', std::to_string(v)};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (const float v = store.GetFloat(key, nan); !std::isnan(v) || std::isnan(store.GetFloat(key, 0))) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));  // gives the float back exactly
    return {'r', text};
  }
  return {'t', store.GetString(key)};
}

}  // namespace

std::map<std::string, ReplayHeader::StoredValue> SittingState::CopyStore(const KeyValueStore& store) {
  std::map<std::string, ReplayHeader::StoredValue> keys;
  for (const char* key : kGameKeys)
    if (store.HasKey(key)) keys[key] = Look(store, key);
  return keys;
}

bool SittingState::FillStore(const std::map<std::string, ReplayHeader::StoredValue>& keys, KeyValueStore& store,
                             std::string& error) {
  for (const auto& [key, v] : keys) {
    if (v.type == 't') {
      store.SetString(key, v.value);
      continue;
    }
    if (v.type == 'i') {
      int32_t number = 0;
      if (!ParseWhole(v.value, number)) {
        error = "the recorded key " + key + " holds '" + v.value + "', not an integer";
        return false;
      }
      store.SetInt(key, number);
      continue;
    }
    char* end = nullptr;
    const float number = std::strtof(v.value.c_str(), &end);
    if (v.value.empty() || end != v.value.c_str() + v.value.size()) {
      error = "the recorded key " + key + " holds '" + v.value + "', not a number";
      return false;
    }
    store.SetFloat(key, number);
  }
  store.Save();
  return true;
}

bool SittingState::HoldsProgress(const KeyValueStore& store) {
  for (const char* key : kGameKeys)
    if (store.HasKey(key)) return true;
  return false;
}

void SittingState::Capture(ReplayHeader& header, double clockSeconds) {
  header.random = Random::GetState();
  header.clockSeconds = clockSeconds;
  header.time = Time::Snapshot();
  header.process = {{"rewardedReady", Advertising::isRewardedReady ? "1" : "0"},
                    {"avatarIndex", std::to_string(OrderUI::avatarIndex)}};
}

void SittingState::Restore(const ReplayHeader& header) {
  Random::SetState(header.random);
  if (const auto it = header.process.find("rewardedReady"); it != header.process.end())
    Advertising::isRewardedReady = it->second == "1";
  if (const auto it = header.process.find("avatarIndex"); it != header.process.end()) {
    int32_t index = 0;
    if (ParseWhole(it->second, index)) OrderUI::avatarIndex = index;
  }
}

}  // namespace jb
