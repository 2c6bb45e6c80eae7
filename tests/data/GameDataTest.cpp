/*
 * Exercises the shared game profile, its tables and its play-day count. The profile tests build a
 * DataHarness, plant raw values in the store or files in the assets folder, read through GameData,
 * and then check both the answer and what was written back. Values are read from the store lazily,
 * so a planted value has to be in place before its first read. Where work runs in the background,
 * Settle steps frames until it has reported back; the play-day rule itself is tested as a plain
 * function from a table of cases.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "tests/data/DataFixtures.h"

namespace Tavoro {
namespace {

using Tavoro::Test::DataHarness;

TEST(GameDataProfile, FreshInstallDefaultsAreStoredOnFirstRead) {
  DataHarness h;
  auto& g = GameData::Instance();
  auto& store = g.Store();
  // Has to come before the first read: it shows that the key is absent until Coin() is asked for,
  // so the default is written by the read and not at start.
  EXPECT_FALSE(store.HasKey("Coin"));
  EXPECT_EQ(g.Coin().Value(), 100);
  EXPECT_EQ(g.Bomb().Value(), 6);
  EXPECT_TRUE(g.Sound().Value());
  EXPECT_TRUE(g.Music().Value());
  EXPECT_TRUE(g.Vibrate().Value());
  EXPECT_EQ(g.CurrentLevelPlay().Value(), 1);
  EXPECT_EQ(g.HighestLevelPass(), 1);
  EXPECT_EQ(g.CurrentDay().Value(), CurrentDayPlaygame{});
  EXPECT_FALSE(g.Tutorials().tutorialPlay.Complete);
  // The fallback of -1 is no default of the profile, so a key that was never written fails here.
  EXPECT_EQ(store.GetInt("Coin", -1), 100);
  EXPECT_EQ(store.GetInt("Bomb", -1), 6);
  for (const char* key : {"Sound", "Music", "Vibrate"}) EXPECT_EQ(store.GetInt(key, -1), 1) << key;
  EXPECT_EQ(store.GetInt("currentLevelPlay", -1), 1);
  EXPECT_EQ(store.GetInt("highestLevelPass", -1), 1);
  // Compared as exact text, so a renamed or reordered field fails too.
  EXPECT_EQ(store.GetString("currentDay"), R"({"lastDay":0,"lastYear":0,"currentDay":0})");
  EXPECT_EQ(store.GetString("Tutorial"),
            R"({"tutorialPlay":{"Complete":false,"key":""},"tutorialUseBomb":{"Complete":false},)"
            R"("tutorialUseHint":{"Complete":false},"tutorialUseSpin":{"Complete":false,"key":""}})");
}

TEST(GameDataProfile, SwitchesReadOnOnlyForOneAndAreRewritten) {
  // Both 2 and -1 would count as true in a plain integer test, yet they read as off, and the store
  // then holds 0 in their place.
  for (int stored : {2, -1, 0}) {
    DataHarness h;
    h.store().SetInt("Sound", stored);
    EXPECT_FALSE(GameData::Instance().Sound().Value()) << stored;
    EXPECT_EQ(h.store().GetInt("Sound", -9), 0) << stored;
  }
}

// One case: the number planted under the key, and the number the profile must answer with.
struct StoredCount {
  const char* key;
  int stored, read;
};

class OutOfRangeCount : public ::testing::TestWithParam<StoredCount> {};

// A count or level outside its range is logged and clamped; the other keys stay as stored.
TEST_P(OutOfRangeCount, IsClampedAndOnlyItsKeyIsRewritten) {
  const auto& c = GetParam();
  DataHarness h;
  h.store().SetInt(c.key, c.stored);
  h.store().SetInt("Sentinel", 42);
  auto& g = GameData::Instance();
  const std::string key = c.key;
  // The key's text picks the getter, and any key not named here falls through to HighestLevelPass.
  // A case with another key needs its own branch.
  const int read = key == "Coin" ? g.Coin().Value()
                   : key == "Bomb" ? g.Bomb().Value()
                   : key == "currentLevelPlay" ? g.CurrentLevelPlay().Value()
                                               : g.HighestLevelPass();
  EXPECT_EQ(read, c.read);
  EXPECT_EQ(h.store().GetInt(c.key), c.read);
  EXPECT_EQ(h.store().GetInt("Sentinel"), 42);
  // Exactly one log line for a clamped value, such as "Stored Coin of -5 is out of range", and
  // none when the stored number was fine, as with Coin at 0 or level 12.
  EXPECT_EQ(Log::Count(std::string("Stored ") + c.key + " of " + std::to_string(c.stored) + " is out of range"), c.read != c.stored ? 1 : 0);
}

// The cases show the two lower bounds: counts may be 0, while levels start at 1.
INSTANTIATE_TEST_SUITE_P(Profile, OutOfRangeCount,
                         ::testing::Values(StoredCount{"Coin", -5, 0}, StoredCount{"Bomb", -1, 0}, StoredCount{"Coin", 0, 0},
                                           StoredCount{"Bomb", 2147483647, GameData::kMaxCount},
                                           StoredCount{"currentLevelPlay", 0, 1}, StoredCount{"highestLevelPass", -3, 1},
                                           StoredCount{"currentLevelPlay", 12, 12}));

TEST(GameDataProfile, ChangesAreWrittenThroughAndEqualValuesWriteNothing) {
  DataHarness h;
  auto& g = GameData::Instance();
  g.Coin().SetValue(250);
  EXPECT_EQ(h.store().GetInt("Coin"), 250);
  g.Vibrate().SetValue(false);
  // The fallback of 1 makes a missing key fail, where a fallback of 0 would look like a stored
  // "off".
  EXPECT_EQ(h.store().GetInt("Vibrate", 1), 0);
  // A value set equal to the current one is no change, so a key changed behind its back stays.
  h.store().SetInt("Coin", 7);
  g.Coin().SetValue(250);
  EXPECT_EQ(h.store().GetInt("Coin"), 7);
}

TEST(GameDataProfile, RaisingTheCurrentLevelRaisesTheHighestLevelAndTheChapterFlags) {
  DataHarness h;
  Tavoro::Test::WriteFile(h.dir() / "ChapterDataJson.json", Tavoro::Test::ChapterTable({{{1, 5}, {6, 10}}, {{11, 20}}}));
  auto& g = GameData::Instance();
  auto table = g.ChapterData();
  ASSERT_TRUE(table);
  // Level 6 opens the second mini story. The first one, levels 1 to 5, is now behind the player
  // and complete; the second and the chapter still have levels up to 10 ahead. The level reached
  // counts as complete itself, so 6 is marked and 7 is not.
  g.CurrentLevelPlay().SetValue(6);
  EXPECT_EQ(g.HighestLevelPass(), 6);
  EXPECT_EQ(h.store().GetInt("highestLevelPass"), 6);
  EXPECT_TRUE(table->chapters[0].miniStories[0].Complete);
  EXPECT_FALSE(table->chapters[0].miniStories[1].Complete);
  EXPECT_FALSE(table->chapters[0].Complete);
  EXPECT_TRUE(table->GetLevelWorDataBy(6)->Complete);
  EXPECT_FALSE(table->GetLevelWorDataBy(7)->Complete);
  // Compared by address: the current chapter points into the loaded table and is no copy, so flags
  // changed in one are seen in the other.
  EXPECT_EQ(g.CurrentChapter(), &table->chapters[0]);

  // The first chapter ends at level 10, so reaching 11 completes it and moves the current chapter
  // on.
  g.CurrentLevelPlay().SetValue(11);
  EXPECT_TRUE(table->chapters[0].Complete);
  EXPECT_EQ(g.CurrentChapter(), &table->chapters[1]);

  // Going back keeps the highest level and its flags.
  g.CurrentLevelPlay().SetValue(3);
  EXPECT_EQ(g.HighestLevelPass(), 11);
  EXPECT_TRUE(table->chapters[0].Complete);
  EXPECT_EQ(g.CurrentChapter(), &table->chapters[0]);
  EXPECT_EQ(h.store().GetInt("currentLevelPlay"), 3);
}

TEST(GameDataProfile, SettingTheSameLevelLeavesStoreAndChapterAlone) {
  DataHarness h;
  Tavoro::Test::WriteFile(h.dir() / "ChapterDataJson.json", Tavoro::Test::ChapterTable({{{1, 5}}, {{6, 10}}}));
  auto& g = GameData::Instance();
  g.ChapterData();
  g.CurrentLevelPlay().SetValue(7);
  Chapter* before = g.CurrentChapter();
  // Removing the key is the probe: any write of the level, even of the same number, would bring it
  // back.
  h.store().DeleteKey("currentLevelPlay");
  g.CurrentLevelPlay().SetValue(7);
  EXPECT_FALSE(h.store().HasKey("currentLevelPlay"));
  EXPECT_EQ(g.CurrentChapter(), before);
}

TEST(GameDataProfile, LevelChangeBeforeTheTableIsLoggedAndTheChapterFollowsLater) {
  DataHarness h;
  Tavoro::Test::WriteFile(h.dir() / "ChapterDataJson.json", Tavoro::Test::ChapterTable({{{1, 5}}, {{6, 10}}}));
  auto& g = GameData::Instance();
  // No table is loaded yet, so the level is taken but there is no chapter to point at; the message
  // is logged and CurrentChapter stays null.
  g.CurrentLevelPlay().SetValue(8);
  EXPECT_TRUE(h.harness.Logged("YOU DONT LOAD COMPLETE CHAPTER DATA"));
  EXPECT_EQ(g.CurrentChapter(), nullptr);
  // Lets the background load finish, after which the level set earlier is applied to the table.
  // Level 8 falls in 6 to 10, which makes the second chapter current and the first one complete.
  h.Settle();
  ASSERT_TRUE(g.HasChapterData());
  auto table = g.ChapterData();
  EXPECT_EQ(g.CurrentChapter(), &table->chapters[1]);
  EXPECT_TRUE(table->chapters[0].Complete);
  EXPECT_TRUE(table->GetLevelWorDataBy(8)->Complete);
  EXPECT_FALSE(table->GetLevelWorDataBy(9)->Complete);
}

TEST(GameDataProfile, MissingChapterTableIsReportedAndRetried) {
  DataHarness h;
  auto& g = GameData::Instance();
  // A failed load is not remembered: once the file exists, the next call reads it without any
  // reset.
  EXPECT_EQ(g.ChapterData(), nullptr);
  EXPECT_TRUE(h.harness.Logged("Dont Have Game Data. Please check game data again"));
  Tavoro::Test::WriteFile(h.dir() / "ChapterDataJson.json", Tavoro::Test::ChapterTable({{{1, 5}}}));
  EXPECT_NE(g.ChapterData(), nullptr);
}

TEST(GameDataTables, SyncReadBeforeTheBackgroundLoadIsTheSameObjectAfterIt) {
  DataHarness h;
  Tavoro::Test::WriteSmallTables(h.dir());
  auto& g = GameData::Instance();
  EXPECT_TRUE(h.harness.Logged("instance create"));
  // Asked for before any frame has been stepped here, so the tables are read on the spot and don't
  // wait for the background load.
  auto medals = g.MedalData();
  auto rage = g.RagePoint();
  ASSERT_TRUE(medals && rage);
  h.Settle();
  // The pointers are compared, not the contents. If the background load replaced a table, code
  // still holding the first object would work on a different one from everybody else.
  EXPECT_EQ(g.MedalData(), medals);
  EXPECT_EQ(g.RagePoint(), rage);
  EXPECT_EQ(SaveLoadDataFromResource::MedalData(), medals);
  ASSERT_TRUE(g.SpinRewardData());
  EXPECT_EQ(g.SpinRewardData()->TotalPercent(), 100);
  ASSERT_TRUE(g.ScreenData());
  ASSERT_TRUE(g.ExtraWordData());
}

TEST(GameDataTables, LoadLevelByLogsAndLoadsTheLevelResource) {
  DataHarness h;
  Tavoro::Test::WriteFile(h.dir() / "Lvls" / "Level7.json", Tavoro::Test::LevelFile(7, "tree"));
  auto asset = SaveLoadDataFromResource::LoadLevelBy(7);
  ASSERT_TRUE(asset);
  // The path is relative to the assets folder and has no extension, unlike the file written above.
  EXPECT_EQ(asset->path, "Lvls/Level7");
  EXPECT_TRUE(h.harness.Logged("Load Level 7"));
  // A level without a file gives null, so callers have to check before they use the result.
  EXPECT_EQ(SaveLoadDataFromResource::LoadLevelBy(8), nullptr);
  auto word = SaveLoadDataFromResource::LoadDataWord(7);
  ASSERT_TRUE(word && word->GetMainKeyWord());
  EXPECT_EQ(word->GetMainKeyWord()->word, "tree");
}

// A stored record that cannot be read is logged, read as the default and replaced by the next
// write; an older record missing some fields keeps the fields it has.
TEST(GameDataStoredRecords, UnreadableTextsFallBackAndOlderShapesKeepTheirFields) {
  {
    DataHarness h;
    // Cut off in the middle of the object, while the Tutorial text below is no JSON at all; both
    // end up as defaults.
    h.store().SetString("currentDay", "{\"lastDay\":12,");
    h.store().SetString("Tutorial", "not json");
    EXPECT_EQ(GameData::Instance().CurrentDay().Value(), CurrentDayPlaygame{});
    EXPECT_TRUE(h.harness.Logged("Stored \"currentDay\" cannot be read"));
    // The read alone has put the default in the store by now; no value was set in between.
    EXPECT_EQ(h.store().GetString("currentDay"), R"({"lastDay":0,"lastYear":0,"currentDay":0})");
    EXPECT_FALSE(GameData::Instance().Tutorials().tutorialPlay.Complete);
    EXPECT_TRUE(h.store().GetString("Tutorial").starts_with("{\"tutorialPlay\""));
  }
  {
    DataHarness h;
    // One field is good, lastYear is missing, and currentDay is a text where a number belongs. The
    // text "9" is not converted, so that field falls back to 0 while lastDay keeps its 40.
    h.store().SetString("currentDay", R"({"lastDay":40,"currentDay":"9"})");
    h.store().SetString("Tutorial", R"({"tutorialPlay":{"Complete":true,"key":"cat"}})");
    const auto day = GameData::Instance().CurrentDay().Value();
    EXPECT_EQ(day.lastDay, 40);
    EXPECT_EQ(day.currentDay, 0);
    auto& t = GameData::Instance().Tutorials();
    EXPECT_TRUE(t.tutorialPlay.Complete);
    EXPECT_EQ(t.tutorialPlay.key, "cat");
    EXPECT_FALSE(t.tutorialUseBomb.Complete);
    // The stored text has no field for a lesson in progress, so a loaded profile starts with none
    // running.
    EXPECT_FALSE(t.isPlayingTut());
  }
}

TEST(GameDataTutorials, CompletingALessonIsStoredWithinOneFrame) {
  DataHarness h;
  auto& t = GameData::Instance().Tutorials();
  t.tutorialPlay.SetBeginTut();
  t.tutorialPlay.key = "sun";
  t.tutorialPlay.SetDoneTut();
  t.tutorialPlay.Complete = true;
  // The store is checked after a frame has run, not straight after the assignment.
  h.harness.Frames(1);
  EXPECT_EQ(h.store().GetString("Tutorial"),
            R"({"tutorialPlay":{"Complete":true,"key":"sun"},"tutorialUseBomb":{"Complete":false},)"
            R"("tutorialUseHint":{"Complete":false},"tutorialUseSpin":{"Complete":false,"key":""}})");
  // A change of another field alone waits for the next flag change.
  t.tutorialPlay.key = "moon";
  // Three frames pass and the store still says "sun": a changed key does not cause a write by
  // itself.
  h.harness.Frames(3);
  EXPECT_NE(h.store().GetString("Tutorial").find("\"sun\""), std::string::npos);
  // The flag belongs to another lesson, but the whole record is written, so the waiting "moon"
  // goes along with it.
  t.tutorialUseHint.Complete = true;
  h.harness.Frames(1);
  EXPECT_NE(h.store().GetString("Tutorial").find("\"moon\""), std::string::npos);
}

TEST(GameDataPlayDays, CountOnAWorkerAndStoreOnTheMainThread) {
  DataHarness h;
  // The date must be fixed before the count starts. 10 March 2025 is day 31 + 28 + 10 = 69 of its
  // year, the number expected below.
  LocalClock::Default().SetDate(2025, 3, 10);
  auto& g = GameData::Instance();
  g.StartPlayDayCount();
  h.Settle();
  EXPECT_EQ(g.CurrentDay().Value(), (CurrentDayPlaygame{69, 2025, 1}));
  EXPECT_EQ(h.store().GetString("currentDay"), R"({"lastDay":69,"lastYear":2025,"currentDay":1})");
  // The default clock is shared, so leaving the date fixed would carry it into the tests that run
  // later.
  LocalClock::Default().UseRealDate();
}

// One case of the play-day rule. The records are written as lastDay, lastYear, currentDay, and
// today is a day of the year, not of the month.
struct PlayDayCase {
  const char* name;
  CurrentDayPlaygame before;
  int today, year;
  CurrentDayPlaygame after;
};

class PlayDayCount : public ::testing::TestWithParam<PlayDayCase> {};

TEST_P(PlayDayCount, AdvancesByTheDaysSinceTheLastStart) {
  // NextPlayDay gets everything it needs as arguments, so these cases need neither a clock nor a
  // store.
  const auto& c = GetParam();
  EXPECT_EQ(CurrentDayPlaygame::NextPlayDay(c.before, c.today, c.year), c.after);
}

// The counter grows by the days passed, not by one per start. Across the year's end, day 365 of
// 2025 to day 2 of 2026 is two days, so 4 becomes 6. A clock set back leaves the whole record
// alone, the later last day included. A counter of -3 restarts at 1 and does not go on to -2.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayDayCount,
    ::testing::Values(PlayDayCase{"first_start", {0, 0, 0}, 100, 2025, {100, 2025, 1}},
                      PlayDayCase{"same_day", {100, 2025, 4}, 100, 2025, {100, 2025, 4}},
                      PlayDayCase{"next_day", {100, 2025, 4}, 101, 2025, {101, 2025, 5}},
                      PlayDayCase{"three_days_later", {100, 2025, 4}, 103, 2025, {103, 2025, 7}},
                      PlayDayCase{"across_the_year_end", {365, 2025, 4}, 2, 2026, {2, 2026, 6}},
                      PlayDayCase{"clock_set_back", {100, 2025, 4}, 90, 2025, {100, 2025, 4}},
                      PlayDayCase{"negative_counter", {100, 2025, -3}, 101, 2025, {101, 2025, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tavoro
