/*
 * Turns the content files into typed objects through the current world's resources. At program
 * start a hook is added that teaches a resource set how to parse each table, so the table getters
 * only name a type and a path and share one lookup. Levels take another way: they load as plain
 * text and are parsed by DataWord on each call, so two calls for one level give separate DataWord
 * values. Without a running world the loaders give none.
 */
#include "data/SaveLoadDataFromResource.h"

#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"

namespace Tavoro {

namespace {
// T must be named by the caller, while ParseFn is deduced. The parser is copied into the stored
// closure, since that runs after this call has returned.
template <class T, class ParseFn>
void Register(Resources& resources, ParseFn parse) {
  // Tables are plain data: they are read on the worker, off the frame.
  resources.RegisterLoader<T>(
      {".json"},
      [parse](const std::string& path, const std::filesystem::path&, const Resources::Bytes& bytes) {
        // The view points into bytes without a copy, so a parser must not keep it in its result.
        // The resource path goes along as the name of the text.
        return parse(std::string_view(bytes.data(), bytes.size()), path);
      },
      Resources::MakeOn::Worker);
}
// Every world knows the tables from the start; no load has to teach them first.
const bool kTableLoaders = Resources::AddStandardLoaders([](Resources& r) { SaveLoadDataFromResource::RegisterLoaders(r); });
}  // namespace

void SaveLoadDataFromResource::RegisterLoaders(Resources& resources) {
  Register<ChapterDataJson>(resources, [](std::string_view text, const std::string& path) -> std::shared_ptr<ChapterDataJson> {
    auto parsed = ChapterDataJson::Parse(text, path);
    // This parser gives an optional value, so it is moved into a shared object here; the other
    // parsers' results are handed on as they are.
    return parsed ? std::make_shared<ChapterDataJson>(std::move(*parsed)) : nullptr;
  });
  Register<Tavoro::MedalData>(resources, [](std::string_view t, const std::string& p) { return Tavoro::MedalData::Parse(t, p); });
  Register<Tavoro::RagePointData>(resources, [](std::string_view t, const std::string& p) { return Tavoro::RagePointData::Parse(t, p); });
  Register<SpinRewardData>(resources, [](std::string_view t, const std::string& p) { return SpinRewardData::Parse(t, p); });
  Register<ExtraWordRewardData>(resources, [](std::string_view t, const std::string& p) { return ExtraWordRewardData::Parse(t, p); });
  Register<DailyGiftData>(resources, [](std::string_view t, const std::string& p) { return DailyGiftData::Parse(t, p); });
  Register<RatioScreenData>(resources, [](std::string_view t, const std::string& p) { return RatioScreenData::Parse(t, p); });
  Register<AdmobData>(resources, [](std::string_view t, const std::string& p) { return AdmobData::Parse(t, p); });
}

Resources* SaveLoadDataFromResource::CurrentResourcesOrNull() {
  if (!World::HasCurrent()) return nullptr;
  return &World::Current().resources();
}

bool SaveLoadDataFromResource::WorldRunning() {
  if (CurrentResourcesOrNull()) return true;
  spdlog::error("Content cannot be loaded: no game world is running");
  return false;
}

template <class T>
std::shared_ptr<T> SaveLoadDataFromResource::LoadTable(const char* path) {
  // The check comes first because the pointer below is followed without a test of its own.
  if (!WorldRunning()) return nullptr;
  return CurrentResourcesOrNull()->Load<T>(path);
}

std::shared_ptr<ChapterDataJson> SaveLoadDataFromResource::LoadChapterData() { return LoadTable<ChapterDataJson>(kChapterData); }
std::shared_ptr<DailyGiftData> SaveLoadDataFromResource::LoadDailyGiftData() { return LoadTable<DailyGiftData>(kDailyGiftData); }
std::shared_ptr<ExtraWordRewardData> SaveLoadDataFromResource::LoadExtraWordRewardCoin() {
  return LoadTable<ExtraWordRewardData>(kExtraWordRewardData);
}
std::shared_ptr<SpinRewardData> SaveLoadDataFromResource::LoadSpinRewardData() { return LoadTable<SpinRewardData>(kSpinRewardData); }
std::shared_ptr<AdmobData> SaveLoadDataFromResource::LoadAdmodData() { return LoadTable<AdmobData>(kAdmobData); }
std::shared_ptr<Tavoro::RagePointData> SaveLoadDataFromResource::RagePointData() { return LoadTable<Tavoro::RagePointData>(kRagePointData); }
std::shared_ptr<Tavoro::MedalData> SaveLoadDataFromResource::MedalData() { return LoadTable<Tavoro::MedalData>(kMedalData); }
std::shared_ptr<RatioScreenData> SaveLoadDataFromResource::LoadScreenData() { return LoadTable<RatioScreenData>(kRatioScreenData); }

std::shared_ptr<TextAsset> SaveLoadDataFromResource::LoadLevelBy(int level) {
  spdlog::info("Load Level {}", level);
  Resources* resources = CurrentResourcesOrNull();
  if (!resources) {
    spdlog::error("Content cannot be loaded: no game world is running");
    return nullptr;
  }
  // Level 12 becomes "Lvls/Level12", with no leading zeros.
  return resources->Load<TextAsset>("Lvls/Level" + std::to_string(level));
}

std::optional<DataWord> SaveLoadDataFromResource::LoadDataWord(int level) {
  auto asset = LoadLevelBy(level);
  if (!asset) return std::nullopt;
  return DataWord::Parse(asset->text, "Lvls/Level" + std::to_string(level));
}

std::optional<DataWord> SaveLoadDataFromResource::LoadPlayableLevel(int level, std::string& problem) {
  const std::string path = "Lvls/Level" + std::to_string(level);
  Resources* resources = CurrentResourcesOrNull();
  // Resolving first lets a missing file be told through problem before LoadLevelBy is asked for
  // it. Having no world ends here too, with the same text.
  if (!resources || resources->ResolveFor<TextAsset>(path).empty()) {
    problem = "the file is missing";
    return std::nullopt;
  }
  auto asset = LoadLevelBy(level);
  if (!asset) {
    problem = "the file cannot be read";
    return std::nullopt;
  }
  auto d = DataWord::ParseQuiet(asset->text, path, problem);
  if (!d) return std::nullopt;
  // This overwrites problem on success as well, so an empty string afterwards means the level
  // passed.
  problem = d->PlayProblem();
  if (!problem.empty()) return std::nullopt;
  // Done last, after the rules were checked on the tiles as parsed; LoadDataWord has no such step.
  d->LowerCaseTiles();
  return d;
}

bool SaveLoadDataFromResource::SaveItemInfo(const std::string& itemInfo, const std::string& name) {
  // An empty name gives "ItemInfo.json".
  const std::string file = (name.empty() ? std::string("ItemInfo") : name) + ".json";
  // Binary mode keeps line ends as given, and trunc drops the former content.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << itemInfo;
  if (!out) {
    spdlog::error("SaveItemInfo: cannot write {}", file);
    return false;
  }
  spdlog::info("SaveItemInfo: wrote {}", file);
  return true;
}

}  // namespace Tavoro
