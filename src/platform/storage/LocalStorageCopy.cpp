// StoreCopy on the browser's localStorage (WebStore.h). Its calls are synchronous: an item written here is in
// place when the call returns, whatever the page does next.

#include <string>
#include <utility>

#include "platform/storage/WebStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

namespace jb {
namespace {

// Each returns a malloc'd text, or 0; a text starting with "!" is the browser's reason for refusing.
// clang-format off
EM_JS(char*, jb_local_storage_read, (const char* name), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    return text === null ? 0 : allocateUTF8(" " + text);
  } catch (e) {
    return allocateUTF8("!" + ((e && e.message) || String(e)));
  }
});
EM_JS(char*, jb_local_storage_write, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (e) {
    return allocateUTF8("!" + ((e && e.message) || String(e)));
  }
});
EM_JS(void, jb_local_storage_remove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
  } catch (e) {
  }
});
// clang-format on

std::string Take(char* text) {
  std::string result(text + 1);
  std::free(text);
  return result;
}

class LocalStorage final : public StoreCopy {
 public:
  explicit LocalStorage(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> Read(std::string& problem) override {
    char* text = jb_local_storage_read(name_.c_str());
    if (!text) return std::nullopt;
    const bool refused = text[0] == '!';
    std::string result = Take(text);
    if (!refused) return result;
    problem = result;
    return std::nullopt;
  }
  bool Write(std::string_view text, std::string& problem) override {
    char* refusal = jb_local_storage_write(name_.c_str(), std::string(text).c_str());
    if (!refusal) return true;
    problem = Take(refusal);
    return false;
  }
  void Remove() override { jb_local_storage_remove(name_.c_str()); }

 private:
  std::string name_;
};

}  // namespace

std::unique_ptr<StoreCopy> LocalStorageCopy(std::string itemName) {
  return std::make_unique<LocalStorage>(std::move(itemName));
}

}  // namespace jb

#else

namespace jb {
namespace {

class NoCopy final : public StoreCopy {
 public:
  std::optional<std::string> Read(std::string&) override { return std::nullopt; }
  bool Write(std::string_view, std::string&) override { return true; }
  void Remove() override {}
};

}  // namespace

std::unique_ptr<StoreCopy> LocalStorageCopy(std::string) { return std::make_unique<NoCopy>(); }

}  // namespace jb

#endif
