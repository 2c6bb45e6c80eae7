// Preference writes and reads per second on the SQLite store in a temp folder. Every set is its own
// committed transaction, so the write figure is what a burst of coin changes costs the main thread.

#include "engine/storage/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "tavoro-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    path = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    keys.push_back("DayGift" + std::to_string(i));
  }
  return keys;
}

// One key changed over and over, the common case (the coin counter).
void BM_SetIntSameKey(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  BenchDir dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  int value = 0;
  for (auto _ : state) {
    store->SetInt("Coin", ++value);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("writes");
}
BENCHMARK(BM_SetIntSameKey)->UseRealTime();

// Writes spread over many keys, each new key growing the table.
void BM_SetIntManyKeys(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  BenchDir dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  const auto keys = Keys(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  int value = 0;
  // Each write carries a new value: SQLite skips rewriting a row whose bytes do not change, which
  // would make a benchmark that rewrites old values look several times faster than play.
  for (auto _ : state) {
    store->SetInt(keys[next], ++value);
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("writes");
}
BENCHMARK(BM_SetIntManyKeys)->Arg(1000)->UseRealTime();

// A JSON record of the size the tutorial progress takes.
void BM_SetStringRecord(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  BenchDir dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  std::string record(400, 'x');
  for (auto _ : state) {
    record[state.iterations() % record.size()] ^= 1;
    store->SetString("Tutorial", record);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("writes");
}
BENCHMARK(BM_SetStringRecord)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  BenchDir dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  const auto keys = Keys(1000);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    store->SetInt(keys[i], static_cast<int>(i));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[next], -1));
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("reads");
}
BENCHMARK(BM_GetInt);

// Start-up cost: opening, checking and loading a store of a long-played profile.
void BM_OpenStore(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  BenchDir dir;
  {
    auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
    const auto keys = Keys(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], static_cast<int>(i));
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tavoro::SqlitePreferenceStore::Open(dir.path));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("opens");
}
BENCHMARK(BM_OpenStore)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
