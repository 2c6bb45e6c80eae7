/*
 * Checks word lookups and their display text, first against a small SQLite file built on the spot
 * and later against the dictionary shipped with the assets. A WordMeanings opens its file in the
 * constructor, and Lookup then gives either a meaning or nothing, without the caller telling the
 * reasons apart. RichText needs no open file and is tested on meanings written out by hand. The
 * last test sweeps thousands of words to hold the cache to its bound.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sqlite3.h>

#include "data/WordMeanings.h"
#include "engine/core/Log.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

constexpr const char* kNoMeanings = "WordMeanings: no word meanings";

// A dictionary of the shape the content tool writes: "cats" is a form row borrowing the senses of
// "cat"; "caned" has its own, as its base's row is the noun.
std::filesystem::path SmallDictionary(const std::filesystem::path& dir) {
  const auto file = dir / "meanings.sqlite";
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  // The "ghost" row has neither a definition nor a row for its base "gone", so it stands for a
  // form that leads nowhere.
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE meanings(word TEXT PRIMARY KEY NOT NULL, pos TEXT NOT NULL, definition TEXT, "
                         "base TEXT) WITHOUT ROWID;"
                         "INSERT INTO meanings VALUES('cat', 'noun', 'feline mammal with soft fur\nwhip with nine cords', NULL);"
                         "INSERT INTO meanings VALUES('cats', 'noun|plural', NULL, 'cat');"
                         "INSERT INTO meanings VALUES('cane', 'noun', 'a stick', NULL);"
                         "INSERT INTO meanings VALUES('caned', 'verb|past', 'beat with a cane', 'cane');"
                         "INSERT INTO meanings VALUES('ghost', 'past', NULL, 'gone');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the path is handed out, so that the dictionary under test opens a finished file
  // with no second connection on it.
  sqlite3_close(db);
  return file;
}

TEST(WordMeanings, FindsWordsAndTheirFormsAndNothingForOthers) {
  ::Tavoro::Test::TempDir dir;
  // The directory is declared first and so destroyed last: the dictionary lets go of its file
  // before the directory goes.
  WordMeanings dictionary(SmallDictionary(dir.path()));
  ASSERT_TRUE(dictionary.IsOpen());

  auto cat = dictionary.Lookup("CAT");
  ASSERT_TRUE(cat) << "letters in any case";
  EXPECT_EQ(cat->word, "cat");
  EXPECT_EQ(cat->pos, "noun");
  EXPECT_EQ(cat->definition, "feline mammal with soft fur\nwhip with nine cords");
  EXPECT_TRUE(cat->base.empty());

  auto cats = dictionary.Lookup("cats");
  ASSERT_TRUE(cats);
  EXPECT_EQ(cats->pos, "noun") << "a form reads as its base's part of speech";
  EXPECT_EQ(cats->definition, cat->definition);
  EXPECT_EQ(cats->base, "cat");
  EXPECT_EQ(cats->form, "plural");

  auto caned = dictionary.Lookup("caned");
  ASSERT_TRUE(caned);
  EXPECT_EQ(caned->pos, "verb");
  EXPECT_EQ(caned->form, "past");
  EXPECT_EQ(caned->definition, "beat with a cane");

  // The last text would match rows if it were pasted into the SQL; bound as a value it is just a
  // word nobody has.
  for (const char* word : {"dog", "", "ghost", "x' OR '1'='1"}) EXPECT_FALSE(dictionary.Lookup(word)) << word;
  EXPECT_TRUE(dictionary.Lookup("cat")) << "the reused statement still answers after misses";
}

TEST(WordMeanings, AMissingOrDamagedFileIsOneLogLineAndNothingFound) {
  ::Tavoro::Test::Harness h;  // the game's log, which the test reads
  ::Tavoro::Test::TempDir dir;
  const auto damaged = dir.path() / "damaged.sqlite";
  {
    std::ofstream out(damaged, std::ios::binary);
    // SQLite opens a file without reading it, so these bytes are refused only once something is
    // read; IsOpen can be false here only if the constructor does that.
    out << std::string(8192, 'x');
  }
  for (const auto& file : {dir.path() / "none.sqlite", damaged}) {
    // Cleared for each file, so the single line counted below covers the constructor and all three
    // lookups together.
    Log::ClearCaptured();
    WordMeanings dictionary(file);
    EXPECT_FALSE(dictionary.IsOpen());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(dictionary.Lookup("cat"));
    EXPECT_EQ(Log::Count(kNoMeanings), 1) << file;
  }
}

TEST(WordMeanings, RichTextPutsTheKindSmallAboveNumberedSenses) {
  // The fields are word, pos, definition, base and form. A newline in the definition parts the
  // senses, and a lone sense gets no number.
  WordMeaning one{"cat", "noun", "feline mammal", "", ""};
  EXPECT_EQ(WordMeanings::RichText(one, 30, "#112233"), "<i><size=30><color=#112233>noun</color></size></i>\nFeline mammal");
  WordMeaning two{"cats", "noun", "feline mammal\nwhip", "cat", "plural"};
  EXPECT_EQ(WordMeanings::RichText(two, 28, "#112233"),
            "<i><size=28><color=#112233>noun, plural of cat</color></size></i>\n1. Feline mammal\n2. Whip");
}

TEST(WordMeanings, TheShippedDictionaryKnowsKeyWordsAndInflections) {
  WordMeanings dictionary(::Tavoro::Test::Harness::DefaultAssets() / WordMeanings::kResourcePath);
  ASSERT_TRUE(dictionary.IsOpen());
  auto cat = dictionary.Lookup("cat");
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->pos, "noun");
  auto cats = dictionary.Lookup("cats");
  ASSERT_TRUE(cats);
  EXPECT_EQ(cats->base, "cat");
  EXPECT_EQ(cats->definition, cat->definition);
}

// A long session looks up words all over the dictionary; what SQLite keeps of the file stays small.
TEST(WordMeanings, LookingUpWordsAllOverTheDictionaryKeepsLittleOfIt) {
  WordMeanings dictionary(::Tavoro::Test::Harness::DefaultAssets() / WordMeanings::kResourcePath);
  ASSERT_TRUE(dictionary.IsOpen());
  int found = 0;
  std::string word;
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b)
      for (char c = 'a'; c <= 'z'; ++c) {
        word = {a, b, c};
        // Adds 1 for a hit and 0 for a miss, over 26 * 26 * 26 = 17576 words.
        found += dictionary.Lookup(word).has_value();
      }
  EXPECT_GT(found, 300) << "the lookups reached real words across the file";
  // The allowance is the configured cache plus 16 KiB, turned into bytes.
  EXPECT_LE(dictionary.CacheBytes(), std::size_t{WordMeanings::kCacheKiB + 16} * 1024);
  EXPECT_TRUE(dictionary.Lookup("cat")) << "a word looked up before is still found";
}

}  // namespace
}  // namespace Tavoro
