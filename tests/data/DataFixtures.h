/*
 * Builds the JSON files and the game world that the data tests run on. The text builders return
 * strings, WriteFile puts them below a folder, and so a test decides which assets exist before it
 * reads them. DataHarness joins a temporary assets folder, a headless harness on that folder and
 * the shared GameData, reset onto an empty in-memory store. Because GameData is shared, two live
 * DataHarness objects would reset each other's profile.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/GameData.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "tests/support/Harness.h"

namespace Tavoro::Test {

// Makes the missing parent folders first, as a file stream does not create them. Binary mode keeps
// the bytes exactly as given, and an older file is replaced.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A level entry of a chapter table fixture.
inline std::string LevelEntry(int level, const std::string& nameAnim = "") {
  // The name goes in unescaped, so it must hold no quotes or backslashes.
  return R"({"nameAnim":")" + nameAnim + R"(","nameAnimBg":"","animInOneScreen":false,"level":)" + std::to_string(level) +
         R"(,"amoutHint":0,"Complete":false})";
}

// A chapter table whose chapters hold mini stories of the given level ranges, e.g.
// {{{1, 10}, {11, 20}}, {{21, 40}}}: two chapters, the first with two mini stories.
inline std::string ChapterTable(const std::vector<std::vector<std::pair<int, int>>>& chapters) {
  std::string out = R"({"chapterData":{"chapters":[)";
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    if (c) out += ",";
    out += R"({"Complete":false,"nameChapter":"Chapter )" + std::to_string(c + 1) + R"(","nameBgChapter":"","miniStories":[)";
    for (std::size_t m = 0; m < chapters[c].size(); ++m) {
      if (m) out += ",";
      out += R"({"Complete":false,"nameStory":"s","nameBgMiniStory":"","levelDataText":[)";
      // Both ends belong to the range, so {1, 10} writes ten levels; a range that ends before it
      // starts writes an empty list.
      for (int l = chapters[c][m].first; l <= chapters[c][m].second; ++l) out += (l == chapters[c][m].first ? "" : ",") + LevelEntry(l);
      out += "]}";
    }
    out += R"(],"highestMiniStory":0})";
  }
  return out + "]}}";
}

// The key becomes the main word and also supplies the letters, one entry per character with
// repeats kept: "tree" gives t, r, e, e. Extras add words but no letters, so pick them from the
// key's letters if a test needs to spell them.
inline std::string LevelFile(int level, const std::string& key, const std::vector<std::string>& extras = {}) {
  std::string words = R"({"mainKeyWord":true,"word":")" + key + R"("})";
  for (const auto& e : extras) words += R"(,{"mainKeyWord":false,"word":")" + e + R"("})";
  std::string letters;
  for (char ch : key) letters += std::string(letters.empty() ? "" : ",") + "\"" + ch + "\"";
  return R"({"hasAnimStoryEnd":false,"clipAnimName":"","level":)" + std::to_string(level) + R"(,"words":[)" + words +
         R"(],"arrayLetters":[)" + letters + "]}";
}

// The shipped small tables in miniature.
inline void WriteSmallTables(const std::filesystem::path& assets) {
  WriteFile(assets / "MedalData.json", R"({"medalConfigs":[{"level":1,"medalType":0,"expMedal":20,"numberStar":1},
    {"level":2,"medalType":0,"expMedal":20,"numberStar":2},{"level":3,"medalType":0,"expMedal":20,"numberStar":3}]})");
  WriteFile(assets / "RagePointData.json", R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0},
    {"rage":110,"reward":500,"itemType":0},{"rage":120,"reward":500,"itemType":0}]})");
  WriteFile(assets / "ExtraWordRewardData.json", R"({"extraWords":[{"numberGoldReward":25,"numberWord":5},
    {"numberGoldReward":50,"numberWord":10},{"numberGoldReward":75,"numberWord":15}]})");
  // The percents add up to 50 + 5 * 10 = 100, a total the table tests rely on.
  WriteFile(assets / "SpinRewardData.json", R"({"spinReward":[{"percent":50,"amount":10,"itemType":0},
    {"percent":10,"amount":1,"itemType":1},{"percent":10,"amount":20,"itemType":0},{"percent":10,"amount":30,"itemType":0},
    {"percent":10,"amount":2,"itemType":1},{"percent":10,"amount":100,"itemType":0}]})");
  WriteFile(assets / "RatioScreenData.json", R"({"ratioScreen":[{"ratio":{"x":9,"y":16},"scale":{"x":1,"y":1}},
    {"ratio":{"x":3,"y":4},"scale":{"x":1.2,"y":1.2}}]})");
}

// A headless world on its own assets folder with a fresh profile on an in-memory store.
class DataHarness {
 public:
  DataHarness() : harness(assets.path()) { GameData::ResetForTests(std::make_unique<MemoryPreferenceStore>()); }
  // Runs before the members are destroyed, so the profile is reset while the harness and the
  // folder still exist.
  ~DataHarness() { GameData::ResetForTests(); }

  const std::filesystem::path& dir() const { return assets.path(); }
  IPreferenceStore& store() { return GameData::Instance().Store(); }
  // Steps frames until the profile's background loads and worker steps have reported back.
  void Settle() {
    EXPECT_TRUE(harness.SettleUntil([] { return !GameData::Instance().BackgroundWorkPending(); }));
    harness.Frames(1);
  }

  // Declared before harness, which is built on its path; in reverse order, the harness then goes
  // away before the folder.
  TempDir assets;
  Harness harness;
};

}  // namespace Tavoro::Test
