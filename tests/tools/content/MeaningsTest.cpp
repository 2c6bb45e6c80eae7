// The dictionary builder and its check over a WordNet database of a few hand-written entries and a
// two-level assets folder. The tool's sources are compiled in here directly.
#include "tools/content/ContentTool.cpp"
#include "tools/content/Meanings.cpp"
#include "tools/levelgen/WordGlosses.cpp"
#include "tools/levelgen/WordNet.cpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavoro;
using namespace Tavoro::Content;

// Binary mode keeps the byte offsets in the data files exact. The stream is a temporary, so the
// file is closed before the function returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Bytes(const fs::path& file) { return ReadText(file).value_or(""); }

// A data.* file: each synset line starts with its own byte offset, which the index points at.
struct DataFile {
  // The line takes 66 bytes, so the first synset added gets the offset 00000066.
  std::string text = "  1 This software and database is being provided under a licence.\n";
  // The offset is taken before the line is appended, so it is where the line begins. It is
  // returned for the index files and for pointers from later synsets.
  std::string Add(const std::string& body) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08zu", text.size());
    text += std::string(offset) + " " + body + "  \n";
    return offset;
  }
};

// Writes a small WordNet and two levels for each test: level 1 with the key word cat and several
// other words, level 2 with dog alone. The dictionary itself is not built here, so each test
// chooses how to build it, or starts without one.
class Meanings : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFile noun, verb, adj, adv;
    // These two come first because the entries for tosh and dog quote their offsets in a ;u
    // pointer, WordNet's mark for a usage domain.
    const auto slang = noun.Add("10 n 01 slang 0 000 | informal language");
    const auto slur = noun.Add("10 n 01 disparagement 0 000 | a communication that belittles somebody");
    const auto tosh = noun.Add("10 n 01 tosh 0 001 ;u " + slang + " n 0000 | nonsensical talk or writing");
    const auto animal = noun.Add("05 n 02 cat 0 true_cat 0 000 | feline mammal usually having thick soft fur: domestic cats; wildcats");
    // The index has just the lower-case cat, so the capitals in this line are all that tells the
    // scan from the animal.
    const auto scan = noun.Add("06 n 01 CAT 0 000 | a method of examining body organs by scanning them with X rays");
    // Holds both a remark in brackets and a quoted example, which the expected definition leaves
    // out.
    const auto whip = noun.Add("04 n 01 cat 0 000 | a whip with nine knotted cords (used for punishment); \"sailors feared the cat\"");
    const auto dog = noun.Add("18 n 01 dog 0 001 ;u " + slur + " n 0000 | a dull unattractive unpleasant girl or woman");
    const auto foot = noun.Add("08 n 01 foot 0 000 | the part of the leg below the ankle joint");
    // A noun and a verb share this spelling, so the form caned has to lead to the verb.
    const auto caneStick = noun.Add("06 n 01 cane 0 000 | a stick that people can lean on");
    const auto caneBeat = verb.Add("35 v 01 cane 0 000 01 + 01 00 | beat with a cane");
    const auto run = verb.Add("38 v 01 run 0 000 01 + 01 00 | move fast by using one's feet; \"Don't run!\"");
    const auto big = adj.Add("00 a 01 big 0 000 | above average in size or number or quantity");
    const auto fast = adv.Add("02 r 01 fast 0 000 | quickly or rapidly");
    const auto& dir = wordnet.path();
    Write(dir / "data.noun", noun.text);
    Write(dir / "data.verb", verb.text);
    Write(dir / "data.adj", adj.text);
    Write(dir / "data.adv", adv.text);
    // After the word and its part of speech come the number of synsets, the number of pointer
    // kinds, the number of senses and how many of those are tagged, then the offsets. The three
    // for cat stand in the order in which its senses are expected.
    Write(dir / "index.noun", "  1 licence\ncat n 3 0 3 2 " + animal + " " + scan + " " + whip + "\ndog n 1 0 1 0 " + dog +
                                  "\nfoot n 1 0 1 0 " + foot + "\nslang n 1 0 1 0 " + slang + "\ndisparagement n 1 0 1 0 " + slur +
                                  "\ntosh n 1 0 1 0 " + tosh + "\ncane n 1 0 1 4 " + caneStick + "\n");
    Write(dir / "index.verb", "cane v 1 0 1 0 " + caneBeat + "\nrun v 1 0 1 5 " + run + "\n");
    Write(dir / "index.adj", "big a 1 0 1 3 " + big + "\n");
    Write(dir / "index.adv", "fast r 1 0 1 1 " + fast + "\n");
    // Exception files list an irregular form and then its base. Regular forms such as cats and
    // caned are not listed, so they must be worked out from their endings.
    Write(dir / "noun.exc", "feet foot\n");
    Write(dir / "verb.exc", "ran run\n");
    Write(dir / "adj.exc", "bigger big\n");
    Write(dir / "adv.exc", "");
    // No index holds act, and the one sense of tosh is marked as slang.
    Level(1, "cat", {"cats", "feet", "ran", "bigger", "act", "tosh", "caned"});
    Level(2, "dog", {});
  }
  // Writes a level whose first word is the key word. Words go into the JSON unescaped, so they
  // must not contain quotes or backslashes.
  void Level(int n, const std::string& key, const std::vector<std::string>& extras) {
    std::string words = R"({"mainKeyWord":true,"word":")" + key + R"("})";
    for (const auto& w : extras) words += R"(,{"mainKeyWord":false,"word":")" + w + R"("})";
    Write(assets.path() / "Lvls" / ("Level" + std::to_string(n) + ".json"),
          R"({"level":)" + std::to_string(n) + R"(,"words":[)" + words + R"(],"arrayLetters":["a"]})");
  }
  fs::path File() const { return assets.path() / WordMeanings::kResourcePath; }

  ::Tavoro::Test::Harness h;  // the game's log for the reader the check uses
  ::Tavoro::Test::TempDir wordnet, assets;
};

TEST_F(Meanings, TheCommonSensesOfEachWordAndTheBaseOfEachForm) {
  // The list names key words that may lack a meaning; without dog in it this build would fail, as
  // the next test shows.
  const Report r = BuildMeanings(assets.path(), wordnet.path(), {"dog"}, true);
  ASSERT_TRUE(r.ok) << (r.lines.empty() ? "" : r.lines[0]);
  WordMeanings dictionary(File());
  auto cat = dictionary.Lookup("cat");
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->pos, "noun");
  EXPECT_EQ(cat->definition, "feline mammal usually having thick soft fur\na whip with nine knotted cords")
      << "examples and remarks cut, the scan named CAT is a proper name";
  struct Case {
    const char* word;
    const char* base;
    const char* form;
    const char* pos;
  };
  for (const Case& c : {Case{"cats", "cat", "plural", "noun"}, Case{"feet", "foot", "plural", "noun"},
                        Case{"ran", "run", "past", "verb"}, Case{"caned", "cane", "past", "verb"}, Case{"bigger", "big", "comparative", "adjective"}}) {
    auto m = dictionary.Lookup(c.word);
    // Stops the test here when a word is missing, because the lines below dereference the result.
    ASSERT_TRUE(m) << c.word;
    EXPECT_EQ(m->base, c.base) << c.word;
    EXPECT_EQ(m->form, c.form) << c.word;
    EXPECT_EQ(m->pos, c.pos) << c.word;
  }
  EXPECT_EQ(dictionary.Lookup("caned")->definition, "beat with a cane") << "the verb's sense, not the noun's";
  EXPECT_FALSE(dictionary.Lookup("act")) << "a word WordNet does not hold";
  EXPECT_FALSE(dictionary.Lookup("dog")) << "its only sense is marked as disparaging";
  ASSERT_TRUE(dictionary.Lookup("tosh")) << "slang is shown when a word has nothing else";
  EXPECT_EQ(dictionary.Lookup("tosh")->definition, "nonsensical talk or writing");

  // Comparing whole files also catches a change of row order or a stored time, which lookups would
  // not show.
  const std::string first = Bytes(File());
  ASSERT_TRUE(BuildMeanings(assets.path(), wordnet.path(), {"dog"}, true).ok);
  EXPECT_EQ(Bytes(File()), first) << "a rebuild gives the same bytes";
}

TEST_F(Meanings, AKeyWordWithoutMeaningFailsUnlessListed) {
  const Report r = BuildMeanings(assets.path(), wordnet.path(), {}, true);
  EXPECT_FALSE(r.ok);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines[0].find("Level 2: key word 'dog' has no meaning"), std::string::npos) << r.lines[0];

  // A missing file would be reported, so an empty result also shows that the failed build above
  // still wrote its dictionary.
  EXPECT_TRUE(CheckMeanings(assets.path(), {"dog"}).empty());
  const auto lines = CheckMeanings(assets.path(), {});
  // Just one line: act has no meaning either, but it is not a key word and is not reported.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'dog'"), std::string::npos) << lines[0];
}

TEST_F(Meanings, TheCheckNamesAMissingDamagedOrForeignFile) {
  // Runs the check anew on each call, so it reports on the file as it is at that moment. An empty
  // string means no complaint, and the searches below then fail.
  auto first = [&] {
    auto lines = CheckMeanings(assets.path(), {"dog"});
    return lines.empty() ? std::string() : lines[0];
  };
  EXPECT_NE(first().find("is missing"), std::string::npos);
  ASSERT_TRUE(BuildMeanings(assets.path(), wordnet.path(), {"dog"}, true).ok);
  const std::string good = Bytes(File());
  // The first half stays, with SQLite's file header in it, and the length hardly changes, so the
  // file still looks like a database and the damage lies further in.
  Write(File(), good.substr(0, good.size() / 2) + std::string(good.size() / 2, '\x5a'));
  EXPECT_NE(first().find("meanings.sqlite"), std::string::npos) << "damaged pages";
  Write(File(), std::string(4096, 'x'));
  EXPECT_NE(first().find("meanings.sqlite"), std::string::npos) << "no database at all";

  // With the file gone, sqlite3_open makes a new, empty database in its place.
  fs::remove(File());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
  // The table has the expected name, but word is neither a primary key nor indexed, so SQLite
  // would have to scan all rows for a lookup.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE meanings(word TEXT, pos TEXT, definition TEXT, base TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_NE(first().find("not indexed by word"), std::string::npos) << first();
}

TEST(Glosses, TrimKeepsTheDefinitionAndDropsTheRest) {
  struct Case {
    const char* gloss;
    const char* trimmed;
  };
  // In order: a quoted example, remarks in brackets at the start and in the middle, examples after
  // a colon, a second clause, and a text with no place to cut, which ends after a whole word with
  // three dots.
  for (const Case& c : {
           Case{"move fast by using one's feet; \"Don't run!\"", "move fast by using one's feet"},
           Case{"(biology) a group of cells (tissue) that work together", "a group of cells that work together"},
           Case{"feline mammal usually having thick soft fur: domestic cats; wildcats",
                "feline mammal usually having thick soft fur"},
           Case{"a long first clause that explains the word at some length; and then a second clause that goes on",
                "a long first clause that explains the word at some length"},
           Case{"a definition that goes on and on with many words but without any comma or semicolon in it until "
                "it is far too long",
                "a definition that goes on and on with many words but without any comma or semicolon in it until..."},
       })
    EXPECT_EQ(WordGlosses::TrimGloss(c.gloss), c.trimmed) << c.gloss;
  EXPECT_TRUE(WordGlosses::IsUnsuitable("an offensive term for a person"));
  // The label stands in brackets, which TrimGloss removes, so the gloss has to be judged before it
  // is trimmed.
  EXPECT_TRUE(WordGlosses::IsUnsuitable("(vulgar) a word for sexual intercourse"));
  // Here the word offensive occurs only in the quoted example, and sex is used in its plain sense;
  // neither may rule the gloss out.
  EXPECT_FALSE(WordGlosses::IsUnsuitable("animals regardless of sex or age; \"an offensive smell\""));
  // Longer words must not match by a part of them: heroine contains heroin, and sextant in the
  // next line contains sex.
  EXPECT_FALSE(WordGlosses::IsUnsuitable("the woman who is the heroine of the story"));
  EXPECT_FALSE(WordGlosses::IsUnsuitable("a navigational instrument (a sextant)"));
}

}  // namespace
