/*
 * Routes callers to the bound store, not owned here, or to one lasting in-memory store while none
 * is bound.
 */
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {
KeyValueStore* gBound = nullptr;
}

void Prefs::Bind(KeyValueStore* store) { gBound = store; }

KeyValueStore& Prefs::store() {
  if (gBound) return *gBound;
  static std::unique_ptr<KeyValueStore> fallback = KeyValueStore::InMemory();
  return *fallback;
}

}  // namespace jb
