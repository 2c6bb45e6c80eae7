// Profile and content costs: preference writes per second on the real store, and the time to
// read the chapter table (7,500 levels) and one level file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <spdlog/spdlog.h>

#include "data/ChapterDataJson.h"
#include "data/DataWord.h"
#include "data/JsonFields.h"
#include "data/GameData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace {

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::filesystem::path(TAVORO_ASSETS_DIR) / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempFolder {
  TempFolder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("tavoro-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void BM_PreferenceWrite(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  TempFolder dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  int i = 0;
  for (auto _ : state) store->SetInt("Coin", ++i);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

void BM_PreferenceWriteRecord(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  TempFolder dir;
  auto store = Tavoro::SqlitePreferenceStore::Open(dir.path);
  const std::string record = R"({"extraWords":["at","ta","cat","act"],"_currentNumberExtra":4,"currentIndex":0})";
  for (auto _ : state) store->SetString("ExtraWordHasFound", record);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWriteRecord)->Unit(benchmark::kMicrosecond);

void BM_ParseChapterTable(benchmark::State& state) {
  const std::string text = ReadAsset("ChapterDataJson.json");
  if (text.empty()) {
    state.SkipWithError("ChapterDataJson.json is missing");
    return;
  }
  for (auto _ : state) {
    auto t = Tavoro::ChapterDataJson::Parse(text);
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseChapterTable)->Unit(benchmark::kMillisecond);

// What the table's background job does: read the file and make the table from its bytes.
void BM_LoadChapterTableFile(benchmark::State& state) {
  const auto file = std::filesystem::path(TAVORO_ASSETS_DIR) / "ChapterDataJson.json";
  for (auto _ : state) {
    Tavoro::Resources::Bytes bytes;
    if (!Tavoro::ReadFileBytes(file, bytes)) {
      state.SkipWithError("ChapterDataJson.json cannot be read");
      return;
    }
    auto t = Tavoro::ChapterDataJson::Parse(std::string_view(bytes.data(), bytes.size()), "ChapterDataJson");
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadChapterTableFile)->Unit(benchmark::kMillisecond);

// A whole document of the table, as the tables were read before they streamed: the cost the
// streaming reader avoids.
void BM_ReadChapterJsonDocument(benchmark::State& state) {
  const std::string text = ReadAsset("ChapterDataJson.json");
  for (auto _ : state) {
    auto j = Tavoro::JsonFields::ParseObject(text, "bench");
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ReadChapterJsonDocument)->Unit(benchmark::kMillisecond);

// The JSON reader's own pass over the text, with every value thrown away: the floor for any
// decoding built on it.
void BM_ScanChapterJsonOnly(benchmark::State& state) {
  const std::string text = ReadAsset("ChapterDataJson.json");
  for (auto _ : state) {
    Tavoro::TableReflection::IgnoreAll sax;
    benchmark::DoNotOptimize(Tavoro::TableJson::sax_parse(text.data(), text.data() + text.size(), &sax));
  }
}
BENCHMARK(BM_ScanChapterJsonOnly)->Unit(benchmark::kMillisecond);

// The chapter-flag step for a player far into the game: every chapter, mini story and level
// flag of the 7,500-level table set from the highest level reached.
void BM_ChapterFlags(benchmark::State& state) {
  Tavoro::World world(TAVORO_ASSETS_DIR);
  Tavoro::GameData::Use(std::make_shared<Tavoro::MemoryPreferenceStore>());
  auto& profile = Tavoro::GameData::Instance();
  if (!profile.ChapterData()) {
    state.SkipWithError("the chapter table cannot be loaded");
    return;
  }
  for (auto _ : state) profile.SetDefaultValueChapterData(static_cast<int>(state.range(0)));
  Tavoro::GameData::Use(nullptr);
}
BENCHMARK(BM_ChapterFlags)->Arg(7400)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ParseLevelFile(benchmark::State& state) {
  const std::string text = ReadAsset("Lvls/Level12.json");
  if (text.empty()) {
    state.SkipWithError("Lvls/Level12.json is missing");
    return;
  }
  for (auto _ : state) {
    auto d = Tavoro::DataWord::Parse(text);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ParseLevelFile)->Unit(benchmark::kMicrosecond);

}  // namespace
