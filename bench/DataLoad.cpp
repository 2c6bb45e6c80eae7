// Profile and content costs: preference writes per second on the real store, and the time to
// read the chapter table (7,500 levels) and one level file, loose and from the installed game's
// content pack.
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
#include "engine/resources/ContentPack.h"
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

// The installed game's pack of every level file and the chapter table, made once per run as the
// build makes it.
const std::filesystem::path& ContentPackFile() {
  static TempFolder dir;
  static const std::filesystem::path file = [] {
    const std::filesystem::path assets(TAVORO_ASSETS_DIR);
    Tavoro::ContentPackWriter writer;
    for (const auto& f : std::filesystem::directory_iterator(assets / "Lvls"))
      if (f.path().extension() == ".json") writer.Add("Lvls/" + f.path().filename().string(), ReadAsset("Lvls/" + f.path().filename().string()));
    writer.Add("ChapterDataJson.json", ReadAsset("ChapterDataJson.json"));
    std::string error;
    auto out = dir.path / Tavoro::Resources::kPackFile;
    if (!writer.Write(out, error)) out.clear();
    return out;
  }();
  return file;
}

std::shared_ptr<const Tavoro::ContentPack> OpenContentPack() {
  std::string error;
  return ContentPackFile().empty() ? nullptr : Tavoro::ContentPack::Open(ContentPackFile(), error);
}

// One level's bytes from its loose file: what a level costs before it is parsed.
void BM_ReadLevelFile(benchmark::State& state) {
  const auto file = std::filesystem::path(TAVORO_ASSETS_DIR) / "Lvls/Level12.json";
  for (auto _ : state) {
    Tavoro::Resources::Bytes bytes;
    if (!Tavoro::ReadFileBytes(file, bytes)) {
      state.SkipWithError("Lvls/Level12.json cannot be read");
      return;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMicrosecond);

// An entry's bytes from the pack; false, with the benchmark skipped, when it cannot be read.
bool ReadEntry(benchmark::State& state, const Tavoro::ContentPack& pack, const char* name, Tavoro::ContentPack::Bytes& bytes) {
  std::string error;
  if (pack.Read(name, bytes, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// The same level's bytes from the content pack (read and inflated with the pack's dictionary).
void BM_ReadLevelFromPack(benchmark::State& state) {
  auto pack = OpenContentPack();
  if (!pack) {
    state.SkipWithError("the content pack cannot be made");
    return;
  }
  for (auto _ : state) {
    Tavoro::ContentPack::Bytes bytes;
    if (!ReadEntry(state, *pack, "Lvls/Level12.json", bytes)) return;
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadLevelFromPack)->Unit(benchmark::kMicrosecond);

// A level as the game loads one: through the resource loader to the parsed word file, from the
// loose files (Arg 0, the source tree) or from a folder that holds only the pack (Arg 1, the
// installed game: the loose names are looked for first).
void BM_LoadLevelThroughResources(benchmark::State& state) {
  const bool packed = state.range(0) == 1;
  state.SetLabel(packed ? "pack" : "loose");
  if (packed && ContentPackFile().empty()) {
    state.SkipWithError("the content pack cannot be made");
    return;
  }
  spdlog::set_level(spdlog::level::warn);
  Tavoro::Resources resources;
  resources.SetRoot(packed ? ContentPackFile().parent_path() : std::filesystem::path(TAVORO_ASSETS_DIR));
  for (auto _ : state) {
    auto asset = resources.Load<Tavoro::TextAsset>("Lvls/Level12");
    if (!asset) {
      state.SkipWithError("Lvls/Level12 cannot be loaded");
      return;
    }
    auto d = Tavoro::DataWord::Parse(asset->text);
    benchmark::DoNotOptimize(d);
    resources.Forget<Tavoro::TextAsset>("Lvls/Level12");
  }
}
BENCHMARK(BM_LoadLevelThroughResources)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The chapter table's background job on the installed game: the entry read and inflated, then
// the table made from its bytes (compare BM_LoadChapterTableFile).
void BM_LoadChapterTableFromPack(benchmark::State& state) {
  auto pack = OpenContentPack();
  if (!pack) {
    state.SkipWithError("the content pack cannot be made");
    return;
  }
  for (auto _ : state) {
    Tavoro::ContentPack::Bytes bytes;
    if (!ReadEntry(state, *pack, "ChapterDataJson.json", bytes)) return;
    auto t = Tavoro::ChapterDataJson::Parse(std::string_view(bytes.data(), bytes.size()), "ChapterDataJson");
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_LoadChapterTableFromPack)->Unit(benchmark::kMillisecond);

// Opening the pack (its directory read and checked), which every world made on it pays once.
void BM_OpenContentPack(benchmark::State& state) {
  if (ContentPackFile().empty()) {
    state.SkipWithError("the content pack cannot be made");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(OpenContentPack());
}
BENCHMARK(BM_OpenContentPack)->Unit(benchmark::kMicrosecond);

}  // namespace
