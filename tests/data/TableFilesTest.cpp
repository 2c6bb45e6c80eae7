// The shipped tables and level files, read and written back: the same document, key for key and in
// the same order, so that a table written by the tools stays the file the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/AdmobData.h"
#include "data/ChapterDataJson.h"
#include "data/DailyGiftData.h"
#include "data/DataWord.h"
#include "data/ExtraWordConfig.h"
#include "data/ExtraWordRewardData.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/RatioScreenData.h"
#include "data/SpinRewardData.h"
#include "data/StoredRecord.h"
#include "data/Tutorial.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Tavoro {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(TAVORO_SOURCE_DIR) / "assets";

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class Table>
void ExpectSameDocument(const std::string& name) {
  const std::string text = Read(kAssets / (name + ".json"));
  ASSERT_FALSE(text.empty()) << name;
  auto table = Table::Parse(text, name);
  ASSERT_TRUE(table) << name;
  EXPECT_EQ(table->ToJson(), TableJson::parse(text)) << name;
}

TEST(ShippedTables, WriteBackTheDocumentTheyWereReadFrom) {
  Log::Init({}, false);
  Log::ClearCaptured();
  ExpectSameDocument<DailyGiftData>("DailyGiftData");
  ExpectSameDocument<SpinRewardData>("SpinRewardData");
  ExpectSameDocument<MedalData>("MedalData");
  ExpectSameDocument<RagePointData>("RagePointData");
  ExpectSameDocument<ExtraWordRewardData>("ExtraWordRewardData");
  ExpectSameDocument<RatioScreenData>("RatioScreenData");
  ExpectSameDocument<AdmobData>("AdmobData");
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front();
}

// The generated files are written compactly; writing them back gives the very same bytes.
TEST(ShippedTables, ChapterTableAndLevelFilesWriteBackByteForByte) {
  Log::Init({}, false);
  Log::ClearCaptured();
  std::string text = Read(kAssets / "ChapterDataJson.json");
  auto table = ChapterDataJson::Parse(text);
  ASSERT_TRUE(table && table->chapterData);
  EXPECT_EQ(table->chapterData->LastLevel(), 7500);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  EXPECT_EQ(table->ToJson().dump(), text);

  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Lvls")) {
    if (entry.path().extension() != ".json") continue;
    std::string level = Read(entry.path());
    auto d = DataWord::Parse(level, entry.path().filename().string());
    ASSERT_TRUE(d) << entry.path();
    while (!level.empty() && level.back() == '\n') level.pop_back();
    ASSERT_EQ(d->ToJson().dump(), level) << entry.path();
    ++levels;
  }
  EXPECT_GE(levels, 7500);
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front();
}

// Stored progress records keep the key order the store has always held.
TEST(StoredRecords, WriteTheirKeysInTheStoredOrder) {
  const std::string extra = R"({"extraWords":["at","ta"],"_currentNumberExtra":2,"currentIndex":1})";
  EXPECT_EQ(ExtraWordConfig::FromJson(TableJson::parse(extra)).ToJson().dump(), extra);
  const std::string tutorial =
      R"({"tutorialPlay":{"Complete":true,"key":"sun"},"tutorialUseBomb":{"Complete":false},"tutorialUseHint":{"Complete":true},)"
      R"("tutorialUseSpin":{"Complete":false,"key":""}})";
  EXPECT_EQ(Tutorial::FromJson(TableJson::parse(tutorial)).ToJson().dump(), tutorial);
  // A record of an older shape keeps its defaults where it says nothing.
  const Tutorial older = Tutorial::FromJson(TableJson::parse(R"({"tutorialPlay":{"Complete":true}})"));
  EXPECT_TRUE(older.tutorialPlay.Complete);
  EXPECT_FALSE(older.tutorialUseHint.Complete);
}

// A stored text nested deeper than any record is refused before a document is built from it
// (building it would exhaust the stack).
TEST(StoredRecords, ADeeplyNestedTextIsRefusedWithItsKey) {
  Log::Init({}, false);
  Log::ClearCaptured();
  MemoryPreferenceStore store;
  store.SetString("CurrentMedalExp", R"({"level":)" + std::string(200000, '[') + std::string(200000, ']') + "}");
  EXPECT_FALSE(ReadStoredRecord(store, "CurrentMedalExp"));
  EXPECT_TRUE(Log::Contains("Stored \"CurrentMedalExp\" cannot be read"));
  store.SetString("CurrentMedalExp", R"({"level":[[[[3]]]],"expMedal":5})");
  ASSERT_TRUE(ReadStoredRecord(store, "CurrentMedalExp"));
}

}  // namespace
}  // namespace Tavoro
