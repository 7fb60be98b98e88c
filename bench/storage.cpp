// The cost of writing progress: each Set is a durable commit, Save adds a checkpoint of the log.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/storage/KeyValueStore.h"

namespace {

// A store in a fresh folder under the system's temporary folder, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "juicebar-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    store_ = folder_.empty() ? jb::KeyValueStore::InMemory() : jb::KeyValueStore::Open(folder_);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  jb::KeyValueStore& store() { return *store_; }

 private:
  std::string folder_;
  std::unique_ptr<jb::KeyValueStore> store_;
};

void BM_SqliteSetInt(benchmark::State& state) {
  ScratchStore scratch;
  int32_t value = 0;
  for (auto _ : state) scratch.store().SetInt("Coins", ++value);
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteSetIntAndSave(benchmark::State& state) {
  ScratchStore scratch;
  int32_t value = 0;
  for (auto _ : state) {
    scratch.store().SetInt("Coins", ++value);
    scratch.store().Save();
  }
}
BENCHMARK(BM_SqliteSetIntAndSave);

void BM_SqliteGetInt(benchmark::State& state) {
  ScratchStore scratch;
  scratch.store().SetInt("Coins", 5);
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().GetInt("Coins"));
}
BENCHMARK(BM_SqliteGetInt);

}  // namespace
