#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/AdmobData.h"
#include "data/ChapterDataJson.h"
#include "data/DailyGiftData.h"
#include "data/DataWord.h"
#include "data/ExtraWordRewardData.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/RatioScreenData.h"
#include "data/SpinRewardData.h"
#include "engine/resources/Resources.h"

namespace Tavoro {

// The one place that knows the content resources' names and types. Tables come from the current
// world's resources, one shared object per resource (the progress values inside the medal,
// rage-point and extra-word tables depend on that). Every loader gives none for a missing
// resource or one that is not the table (both logged).
class SaveLoadDataFromResource {
 public:
  static constexpr const char* kChapterData = "ChapterDataJson";
  static constexpr const char* kMedalData = "MedalData";
  static constexpr const char* kRagePointData = "RagePointData";
  static constexpr const char* kSpinRewardData = "SpinRewardData";
  static constexpr const char* kExtraWordRewardData = "ExtraWordRewardData";
  static constexpr const char* kDailyGiftData = "DailyGiftData";
  static constexpr const char* kRatioScreenData = "RatioScreenData";
  static constexpr const char* kAdmobData = "AdmobData";

  static std::shared_ptr<ChapterDataJson> LoadChapterData();
  static std::shared_ptr<DailyGiftData> LoadDailyGiftData();
  static std::shared_ptr<ExtraWordRewardData> LoadExtraWordRewardCoin();
  static std::shared_ptr<SpinRewardData> LoadSpinRewardData();
  static std::shared_ptr<AdmobData> LoadAdmodData();
  static std::shared_ptr<Tavoro::RagePointData> RagePointData();
  static std::shared_ptr<Tavoro::MedalData> MedalData();
  static std::shared_ptr<RatioScreenData> LoadScreenData();

  // Logs "Load Level <n>" and loads the text resource "Lvls/Level<n>"; none when it is missing.
  static std::shared_ptr<TextAsset> LoadLevelBy(int level);
  // Loads a level and parses it; none (logged) when the file is missing or not a level record.
  static std::optional<DataWord> LoadDataWord(int level);
  // Loads a level for play: none, with the broken rule in `problem` (nothing logged), when the
  // file is missing, not a level record, or breaks a rule of play.
  static std::optional<DataWord> LoadPlayableLevel(int level, std::string& problem);

  // Loads any resource of type T in the background; done runs on the main thread with the
  // object, or none when there is no such resource.
  template <class T>
  static void LoadDataSourceAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> done) {
    if (!WorldRunning()) {
      done(nullptr);
      return;
    }
    CurrentResourcesOrNull()->template LoadAsync<T>(path, std::move(done));
  }

  // Development tool: writes itemInfo as the whole of "<name>.json" in the working folder.
  static bool SaveItemInfo(const std::string& itemInfo, const std::string& name);

  // Teaches a resource loader the table types (every world's resources get them when made).
  static void RegisterLoaders(Resources& resources);

 private:
  static Resources* CurrentResourcesOrNull();
  static bool WorldRunning();
  template <class T>
  static std::shared_ptr<T> LoadTable(const char* path);
};

}  // namespace Tavoro
