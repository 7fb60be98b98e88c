#include <map>
#include <variant>

#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

class MemoryStore final : public KeyValueStore {
 public:
  int32_t GetInt(std::string_view key, int32_t d) const override { return Get<int32_t>(key, d); }
  float GetFloat(std::string_view key, float d) const override { return Get<float>(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return Get<std::string>(key, std::string(d));
  }
  void SetInt(std::string_view key, int32_t v) override { values_[std::string(key)] = v; }
  void SetFloat(std::string_view key, float v) override { values_[std::string(key)] = v; }
  void SetString(std::string_view key, std::string_view v) override { values_[std::string(key)] = std::string(v); }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void DeleteAll() override { values_.clear(); }
  void Save() override {}
  std::vector<Entry> Entries() const override {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // No conversion between types: after SetInt("a", 3), GetFloat("a", 0.5f) gives 0.5, although
  // HasKey("a") is true.
  template <class T> T Get(std::string_view key, T d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return d;  // stored with another type
  }
  // std::less<> lets find compare a string_view directly, without allocating a key for each read.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::make_unique<MemoryStore>(); }

}  // namespace jb
