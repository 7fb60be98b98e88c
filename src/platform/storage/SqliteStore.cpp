// Replaced by the SQLite store.
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& folder) {
  Log::Warning("the SQLite store is not written yet; values in '", folder, "' are kept in memory");
  return InMemory();
}
std::string KeyValueStore::DefaultFolder() { return ""; }
}  // namespace jb
