#pragma once
// The web build's store: the SQLite store in the browser's memory, copied to IndexedDB after each write (by the
// program, asynchronously), and besides that a copy of every key written synchronously to localStorage at each
// change. A page can be reloaded or closed at any moment, and the IndexedDB copy started then need not finish;
// the localStorage copy is complete the moment the game's call returns.
//
// Which copy is newer: the localStorage copy is written after every change of the store, at once, while the
// IndexedDB copy follows later. So a copy in localStorage that differs from what IndexedDB gave is the newer one,
// and a start takes it. A copy that cannot be written is removed, so a stale one is never taken.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/KeyValueStore.h"

namespace jb {

// One text kept outside the store that outlives the page: the browser's localStorage, or a fake in tests.
class StoreCopy {
 public:
  virtual ~StoreCopy() = default;
  // The text, or none when there is none (or it cannot be read: `problem` says why).
  virtual std::optional<std::string> Read(std::string& problem) = 0;
  // False (with `problem`) when it could not be written, e.g. storage full or switched off.
  virtual bool Write(std::string_view text, std::string& problem) = 0;
  virtual void Remove() = 0;
};

// The copy's text: a header line, one line per entry ("i", "f" or "s", the key, the value, escaped), and an end
// line with the count, so a cut-off text is told from a whole one.
std::string StoreCopyText(const std::vector<KeyValueStore::Entry>& entries);
// The entries of a copy's text; none, with `problem` naming the line and what is wrong with it, for a text that
// is not a whole copy.
std::optional<std::vector<KeyValueStore::Entry>> ParseStoreCopy(std::string_view text, std::string& problem);

// `store` with its every change copied to `copy`. When the copy holds other values than the store, the store
// takes them first (see above) and says so in the log.
std::unique_ptr<KeyValueStore> OpenWebStore(std::unique_ptr<KeyValueStore> store, std::unique_ptr<StoreCopy> copy);

// The browser's localStorage item of that name; in a native build, a copy that holds nothing and writes nowhere.
std::unique_ptr<StoreCopy> LocalStorageCopy(std::string itemName);

}  // namespace jb
