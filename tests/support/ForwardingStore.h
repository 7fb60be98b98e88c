#pragma once
// ForwardingStore: an in-memory store whose Save() a test overrides, to see every flush of the store (what a
// kill of the game would leave).

#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/KeyValueStore.h"

namespace jb::test {

class ForwardingStore : public KeyValueStore {
 public:
  int32_t GetInt(std::string_view k, int32_t d) const override { return inner_->GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return inner_->GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return inner_->GetString(k, d); }
  void SetInt(std::string_view k, int32_t v) override { inner_->SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { inner_->SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { inner_->SetString(k, v); }
  bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
  void DeleteKey(std::string_view k) override { inner_->DeleteKey(k); }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override {}

 private:
  std::unique_ptr<KeyValueStore> inner_ = InMemory();
};

}  // namespace jb::test
