/*
 * Checks the records read from level files and the chapter table: lookups by level, parsing of
 * broken text, and the maintenance passes that renumber levels, set hints, rename animations and
 * list faults. The table helper and the level-file fixtures produce JSON text that goes through
 * the same Parse functions as handwritten input. Tests that look at the log create a Harness
 * first.
 */
#include <gtest/gtest.h>

#include "data/ChapterDataJson.h"
#include "data/DataWord.h"
#include "engine/core/Log.h"
#include "tests/data/DataFixtures.h"

namespace Tavoro {
namespace {

using Tavoro::Test::ChapterTable;

// Each inner list is a chapter and each pair a mini story's first and last level, both included:
// {{1, 10}, {11, 20}} is one chapter with two mini stories and levels 1 to 20.
ChapterData Table(const std::vector<std::vector<std::pair<int, int>>>& chapters) {
  auto parsed = ChapterDataJson::Parse(ChapterTable(chapters));
  EXPECT_TRUE(parsed && parsed->chapterData);
  return *parsed->chapterData;
}

TEST(ChapterLookups, FindChapterMiniStoryAndLevelAtTheBoundaries) {
  ChapterData t = Table({{{1, 10}, {11, 20}}, {{21, 30}, {31, 40}}});
  // Comparing addresses shows that the lookup points into the table itself and does not return a
  // copy.
  EXPECT_EQ(t.GetChapterBy(20), &t.chapters[0]);
  EXPECT_EQ(t.GetChapterBy(21), &t.chapters[1]);
  EXPECT_EQ(t.GetChapterIndexBy(21), 1);
  // 41 is one past the last level and 0 one before the first; the index lookup answers both with
  // -1.
  EXPECT_EQ(t.GetChapterIndexBy(41), -1);
  EXPECT_EQ(t.GetChapterIndexBy(0), -1);
  // The last level of one mini story and the first of the next.
  EXPECT_EQ(t.GetMiniStoryBy(10), &t.chapters[0].miniStories[0]);
  EXPECT_EQ(t.GetMiniStoryBy(11), &t.chapters[0].miniStories[1]);
  ASSERT_NE(t.GetLevelWorDataBy(31), nullptr);
  EXPECT_EQ(t.GetLevelWorDataBy(31)->level, 31);
  EXPECT_EQ(t.LastLevel(), 40);
}

TEST(ChapterLookups, LevelOutsideEveryChapterReportsNoMatchingElement) {
  Tavoro::Test::Harness h;
  ChapterData t = Table({{{1, 20}}});
  // One below the range, a negative, one past the end and one far beyond it.
  for (int level : {0, -3, 21, 100000}) {
    // Without clearing, the message logged for level 0 would satisfy the check for the levels
    // after it.
    Log::ClearCaptured();
    EXPECT_EQ(t.GetChapterBy(level), nullptr);
    EXPECT_EQ(t.GetMiniStoryBy(level), nullptr);
    EXPECT_EQ(t.GetLevelWorDataBy(level), nullptr);
    EXPECT_TRUE(Log::Contains("no matching element")) << level;
  }
}

TEST(LevelWords, KeyWordAndCheckWordTakeTheFirstMatchAndRespectCase) {
  // Two key words and two entries for "at", so that taking the last match instead of the first
  // would show.
  auto d = DataWord::Parse(R"({"words":[{"mainKeyWord":false,"word":"at"},{"mainKeyWord":true,"word":"cat"},
      {"mainKeyWord":true,"word":"act"},{"mainKeyWord":false,"word":"at"}],"arrayLetters":["c","a","t"]})");
  ASSERT_TRUE(d);
  ASSERT_NE(d->GetMainKeyWord(), nullptr);
  EXPECT_EQ(d->GetMainKeyWord()->word, "cat");
  EXPECT_EQ(d->CheckWord("cat"), d->GetMainKeyWord());
  // The address tells the "at" at index 0 from the equal one at index 3.
  EXPECT_EQ(d->CheckWord("at"), &d->words[0]);
  EXPECT_EQ(d->CheckWord("Cat"), nullptr);
  EXPECT_EQ(d->CheckWord("dog"), nullptr);
}

TEST(LevelWords, WritesTheFileKeysInFieldOrder) {
  auto d = DataWord::Parse(Tavoro::Test::LevelFile(4, "sun", {"us"}));
  ASSERT_TRUE(d);
  // The expected order is not alphabetical, so a JSON type that sorts its keys would fail here.
  // The text is compared whole, which also fixes the defaults written for fields the input may
  // leave out.
  EXPECT_EQ(d->ToJson().dump(),
            R"({"hasAnimStoryEnd":false,"clipAnimName":"","level":4,"words":[{"mainKeyWord":true,"word":"sun"},)"
            R"({"mainKeyWord":false,"word":"us"}],"arrayLetters":["s","u","n"]})");
}

// Broken level files: none for text that is not a level record, a partial record otherwise;
// never an exception.
struct BrokenLevel {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  // When false, no record is expected and the fields below are not looked at.
  bool parses;
  std::size_t words;
  std::size_t letters;
  bool hasKey;
};

class BrokenLevelFiles : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(BrokenLevelFiles, AreLoggedAndNeverThrow) {
  Tavoro::Test::Harness h;
  const auto& c = GetParam();
  std::optional<DataWord> d;
  // The second argument is the name the log must mention when the text gives no record.
  ASSERT_NO_THROW(d = DataWord::Parse(c.text, "Lvls/Level9"));
  ASSERT_EQ(d.has_value(), c.parses);
  if (!c.parses) {
    EXPECT_TRUE(Log::Contains("Lvls/Level9"));
    // There is no record here, so reading `d` any further would be undefined.
    return;
  }
  EXPECT_EQ(d->words.size(), c.words);
  EXPECT_EQ(d->arrayLetters.size(), c.letters);
  EXPECT_EQ(d->GetMainKeyWord() != nullptr, c.hasKey);
}

// Only text that is not a JSON object gives no record; inside an object, bad parts are dropped one
// by one. In "huge_numbers" the 7 is no letter, which leaves 3 of 4. In "bad_word_entries" 5 and
// null go, while the entry with mainKeyWord 1 stays and counts as the key word. "sixteen_letters"
// shows that a long letter list is not cut.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLevelFiles,
    ::testing::Values(
        BrokenLevel{"empty", "", false, 0, 0, false}, BrokenLevel{"not_json", "level twelve", false, 0, 0, false},
        BrokenLevel{"truncated", Tavoro::Test::LevelFile(9, "sun").substr(0, 40), false, 0, 0, false},
        BrokenLevel{"array", "[1,2,3]", false, 0, 0, false},
        BrokenLevel{"wrong_types", R"({"level":"nine","words":"sun","arrayLetters":{"a":1}})", true, 0, 0, false},
        BrokenLevel{"huge_numbers", R"({"level":1e300,"words":[{"mainKeyWord":true,"word":"sun"}],"arrayLetters":["s",7,"u","n"]})", true, 1, 3,
                    true},
        BrokenLevel{"no_key_word", R"({"words":[{"mainKeyWord":false,"word":"us"}],"arrayLetters":["u","s"]})", true, 1, 2, false},
        BrokenLevel{"bad_word_entries", R"({"words":[5,null,{"mainKeyWord":1,"word":"sun"}],"arrayLetters":[]})", true, 1, 0, true},
        BrokenLevel{"sixteen_letters",
                    R"({"words":[{"mainKeyWord":true,"word":"ab"}],"arrayLetters":["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p"]})",
                    true, 1, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChapterTableFile, BrokenTablesLeaveOutWhatHasNoRange) {
  Tavoro::Test::Harness h;
  // Not a table at all.
  EXPECT_FALSE(ChapterDataJson::Parse("", "ChapterDataJson"));
  EXPECT_FALSE(ChapterDataJson::Parse("{\"chapterData\":", "ChapterDataJson"));
  // A valid object without "chapterData" still parses, but its table is null, so a caller has to
  // check both.
  auto noTable = ChapterDataJson::Parse(R"({"chapters":[]})", "ChapterDataJson");
  ASSERT_TRUE(noTable);
  EXPECT_EQ(noTable->chapterData, nullptr);
  // An empty mini story and a chapter without mini stories would break every lookup after them.
  auto t = ChapterDataJson::Parse(R"({"chapterData":{"chapters":[
      {"nameChapter":"A","miniStories":[{"levelDataText":[]},{"levelDataText":[{"level":1},{"level":2}]}]},
      {"nameChapter":"B","miniStories":[]},
      {"nameChapter":"C","miniStories":[{"levelDataText":[{"level":3},"x",{"level":4,"amoutHint":"two"}]}]},
      7]}})");
  ASSERT_TRUE(t && t->chapterData);
  // B has no mini story and 7 is not a chapter, so A and C remain and C moves up to index 1, where
  // level 3 is found.
  ASSERT_EQ(t->chapterData->chapters.size(), 2u);
  EXPECT_EQ(t->chapterData->GetChapterIndexBy(2), 0);
  EXPECT_EQ(t->chapterData->GetChapterIndexBy(3), 1);
  EXPECT_TRUE(Log::Contains("has no level; left out"));
  EXPECT_TRUE(Log::Contains("has no mini story; left out"));
}

TEST(ChapterMaintenance, SetLevelForDataWordNumbersAcrossTheTable) {
  ChapterData t = Table({{{5, 6}, {9, 9}}, {{1, 2}}});
  // The old numbers are ignored: mini stories of 2, 1 and 2 levels become 1 to 5 in table order,
  // across chapter borders.
  t.SetLevelForDataWord();
  std::vector<int> levels;
  for (auto& c : t.chapters)
    for (auto& m : c.miniStories)
      for (auto& l : m.levelDataText) levels.push_back(l.level);
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ChapterMaintenance, SetHintToLevel30FollowsLevelAndKeyLength) {
  ChapterData t = Table({{{1, 31}}});
  // Starting from 9 proves that the pass writes every hint checked below, including those that end
  // up 0.
  for (auto& l : t.chapters[0].miniStories[0].levelDataText) l.amoutHint = 9;
  // Levels 2 and 30 both have five-letter keys but expect 0 and 2, so the level matters as well as
  // the length. From level 3 to 30, "ox" expects 0, "cat" and "bird" 1, and "horse" 2; level 31 is
  // past the limit and expects 0.
  const std::map<int, std::string> keys = {{2, "house"}, {3, "bird"}, {4, "ox"}, {5, "cat"}, {30, "horse"}, {31, "planet"}};
  t.SetHintToLevel30([&](int level) -> std::optional<std::string> {
    auto it = keys.find(level);
    // Levels not listed get a six-letter key, which is why level 6 expects 2 while level 1 still
    // expects 0.
    if (it == keys.end()) return Tavoro::Test::LevelFile(level, "abcdef");
    return Tavoro::Test::LevelFile(level, it->second);
  });
  auto hint = [&](int level) { return t.GetLevelWorDataBy(level)->amoutHint; };
  EXPECT_EQ(hint(1), 0);
  EXPECT_EQ(hint(2), 0);
  EXPECT_EQ(hint(3), 1);
  EXPECT_EQ(hint(4), 0);
  EXPECT_EQ(hint(5), 1);
  EXPECT_EQ(hint(6), 2);
  EXPECT_EQ(hint(30), 2);
  EXPECT_EQ(hint(31), 0);
}

TEST(ChapterMaintenance, ChangeAnimNameToNewWayRewritesOnlyDottedAnimationParts) {
  Tavoro::Test::Harness h;
  ChapterData t = Table({{{1, 3}}});
  auto& levels = t.chapters[0].miniStories[0].levelDataText;
  // The part after the first dash decides: "walk.in" has a dot, so every dot in the name becomes
  // an underscore. In the next name that part is plain "walk", so the dots elsewhere stay.
  levels[0].nameAnim = "AnimMiniStory1.a-walk.in-skin.b";
  levels[1].nameAnim = "AnimMiniStory1.a-walk-skin.b";
  levels[2].nameAnimBg = "AnimMiniStory0-idle.2";
  t.ChangeAnimNameToNewWay();
  EXPECT_EQ(levels[0].nameAnim, "AnimMiniStory1_a-walk_in-skin_b");
  EXPECT_EQ(levels[1].nameAnim, "AnimMiniStory1.a-walk-skin.b");
  EXPECT_EQ(levels[2].nameAnimBg, "AnimMiniStory0-idle_2");
  // The message ends with the level number, so it shows which names were rewritten, with level 3
  // there for its background name alone.
  EXPECT_TRUE(Log::Contains("lvl have '.' '' ''1"));
  EXPECT_TRUE(Log::Contains("lvl have '.' '' ''3"));
  EXPECT_FALSE(Log::Contains("lvl have '.' '' ''2"));
}

TEST(ChapterMaintenance, CheckReportsBlanksMissingKeysAndQuotes) {
  Tavoro::Test::Harness h;
  ChapterData t = Table({{{1, 4}}});
  const std::map<int, std::string> files = {
      {1, Tavoro::Test::LevelFile(1, "sun")},
      {2, R"({"words":[{"mainKeyWord":true,"word":"sun"}],"arrayLetters":["s"," ","n"]})"},
      {3, R"({"words":[{"mainKeyWord":false,"word":"us"}],"arrayLetters":["u","s"]})"},
      {4, R"({"words":[{"mainKeyWord":true,"word":"sun"},{"mainKeyWord":false,"word":"a\"b"}],"arrayLetters":["s","u","n"]})"}};
  // Level 1 has no fault and adds no line; the others add one each, in level order. files.at()
  // throws for an unlisted level, so the map must cover the whole table.
  auto lines = t.CheckDataExtraWordMainWordInLevel([&](int level) -> std::optional<std::string> { return files.at(level); });
  EXPECT_EQ(lines, (std::vector<std::string>{"arrayLetters 2", "lvl3 dont have mainkey", "lvl4 - a\"b"}));
}

}  // namespace
}  // namespace Tavoro
