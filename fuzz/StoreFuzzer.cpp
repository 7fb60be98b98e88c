// Fuzzes the store's value reader with any bytes as a prefs.db file: the integrity and shape checks, then
// every row copied out by its type, then the game's own keys read with each type. It must not crash, and
// bytes it refuses are said to be refused for a reason.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/storage/KeyValueStore.h"
#include "session/StoredMoment.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jb::fuzz::Expect;
  std::string problem;
  const std::unique_ptr<jb::KeyValueStore> store =
      jb::KeyValueStore::FromImage(std::string_view(reinterpret_cast<const char*>(data), size), problem);
  if (!store) {
    Expect(!problem.empty(), "a refused store says why");
    return 0;
  }
  for (const char* key : {"Day", "Money", "FruitAmmount", "OrderCount", "TutorialStep", "Reputation", "LastLogin",
                          "VideoReward", "I18n_Lang", "", "\xff"}) {
    const int32_t whole = store->GetInt(key, 7);
    const float real = store->GetFloat(key, 7);
    const std::string text = store->GetString(key, "seven");
    if (!store->HasKey(key)) Expect(whole == 7 && real == 7 && text == "seven", "a missing key gives the defaults");
    (void)jb::moment::Parse(text);
  }
  return 0;
}
