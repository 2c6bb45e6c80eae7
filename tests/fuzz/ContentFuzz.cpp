// libFuzzer target: level files, the chapter table, the small tables and the stored progress
// records, each parsed from the same bytes and then exercised through their lookups.
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "data/AdmobData.h"
#include "data/ChapterDataJson.h"
#include "data/CurrentDayPlaygame.h"
#include "data/DailyGiftData.h"
#include "data/DataWord.h"
#include "data/ExtraWordConfig.h"
#include "data/ExtraWordRewardData.h"
#include "data/FreeGiftStore.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/RatioScreenData.h"
#include "data/SpinRewardData.h"
#include "data/Tutorial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tavoro;
  // A function-local static is initialised once, so the first input switches logging off and later
  // inputs just pass over it.
  static const bool quiet = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  // The length is passed because the bytes have no terminator and may contain zeros, which stay
  // part of the text.
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (auto level = DataWord::Parse(text)) {
    if (const Word* key = level->GetMainKeyWord()) level->CheckWord(key->word);
    level->ToJson().dump();
  }
  if (auto table = ChapterDataJson::Parse(text); table && table->chapterData) {
    ChapterData& t = *table->chapterData;
    // Probes both ends of the table: values below level 1, then the last level and the one after
    // it, so with LastLevel() at 40 the loop ends on 40 and 41.
    for (int level : {-1, 0, 1, 2, 15, 30, 31, t.LastLevel(), t.LastLevel() + 1}) {
      t.GetChapterIndexBy(level);
      t.GetLevelWorDataBy(level);
    }
    ChapterData copy = t;
    copy.SetLevelForDataWord();
    copy.ChangeAnimNameToNewWay();
    // The callback returns the whole input for whichever level is asked.
    copy.SetHintToLevel30([&](int) -> std::optional<std::string> { return text; });
  }
  MedalData::Parse(text);
  RagePointData::Parse(text);
  ExtraWordRewardData::Parse(text);
  DailyGiftData::Parse(text);
  SpinRewardData::Parse(text);
  RatioScreenData::Parse(text);
  AdmobData::Parse(text);
  // The stored progress records.
  auto j = JsonFields::Json::parse(text, nullptr, false);
  // The parse above has exceptions turned off, so malformed input arrives as a discarded value
  // instead of a throw. Valid JSON that is no object, such as 12 or [], stops here too.
  if (!j.is_discarded() && j.is_object()) {
    CurrentDayPlaygame::FromJson(j);
    Tutorial::FromJson(j).ToJson().dump();
    MedalJson::FromJson(j);
    RagePointConfig::FromJson(j);
    ExtraWordConfig::FromJson(j).ToJson().dump();
    FreeGiftStore::FromJson(j, "fuzz");
  }
  return 0;
}
