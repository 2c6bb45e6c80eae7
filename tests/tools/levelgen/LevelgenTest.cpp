// The level generator's rules on tiny inline word lists, so every expectation can be
// checked by hand. The library sources are compiled in here directly.
#include "tools/levelgen/ContentChecker.cpp"
#include "tools/levelgen/ContentFiles.cpp"
#include "tools/levelgen/LevelGenerator.cpp"
#include "tools/levelgen/LevelPlan.cpp"
#include "tools/levelgen/Storyline.cpp"
#include "tools/levelgen/WordNet.cpp"
#include "wordgen/DecoyPicker.cpp"
#include "wordgen/LetterPool.cpp"
#include "wordgen/WordBank.cpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Tavoro::WordBank;

// Tiles are strings, not characters, because the level data holds them so. This helper makes
// one-letter tiles only; a test that needs a longer one, such as "at", spells out the list itself.
std::vector<std::string> Tiles(const std::string& letters) {
    std::vector<std::string> tiles;
    for (char c : letters)
        tiles.emplace_back(1, c);
    return tiles;
}

// Loads the blocklist before the words, so blocked words are already known when the lists are
// read. A test that wants the other order calls Block on the finished bank. Words are separated by
// line ends, as in the real lists.
WordBank Bank(const std::string& keyWords, const std::string& extraWords = "", const std::string& blocked = "") {
    WordBank bank;
    std::istringstream block(blocked);
    bank.LoadBlocklist(block);
    std::istringstream keys(keyWords);
    bank.AddWords(keys, true);
    std::istringstream extras(extraWords);
    bank.AddWords(extras, false);
    return bank;
}

// Goes through the writer the tool itself uses, so the checker is tested on the format that is
// really produced. The text is parsed back to get a plain nlohmann::json that a test can edit.
// Nothing is validated on the way, which is what allows broken levels to be built.
nlohmann::json LevelJson(const std::string& key, const std::vector<std::string>& extras, const std::string& letters,
                         int level) {
    Tavoro::GeneratedLevel l;
    l.level = level;
    l.keyWord = key;
    l.extraWords = extras;
    l.letters = Tiles(letters);
    return nlohmann::json::parse(Tavoro::LevelFileJson(l, "").dump());
}

// A file that cannot be opened gives nullopt, which keeps it apart from an empty one. Binary mode
// leaves line ends as they are on disk, as the staging test counts them.
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos)
            return true;
    return false;
}

// Of the seven lines only "cat" and "dog" survive. A capital, an apostrophe, an accented letter or
// a digit drops the whole word instead of being repaired, while blanks around a word are trimmed.
TEST(LevelgenWordBank, KeepsOnlyPlainLowerCaseWords) {
    WordBank bank = Bank("cat\nCat\nbob's\ncan't\ncafé\nx2\n  dog \n");
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    EXPECT_TRUE(bank.IsKeyEligible("dog"));
    EXPECT_EQ(bank.AcceptedCount(), 2u);
}

// "cat" stands in both lists, and reading it again as an extra word must not take away its role as
// a key word.
TEST(LevelgenWordBank, ExtraListNeverMakesKeyWords) {
    WordBank bank = Bank("cat\n", "act\ncat\n");
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    EXPECT_TRUE(bank.IsAccepted("act"));
    EXPECT_FALSE(bank.IsKeyEligible("act"));
}

TEST(LevelgenWordBank, BlocklistRemovesWordFromBothRoles) {
    // Blocked before and after loading, from the key list and from the extra list alike.
    WordBank bank = Bank("fat\ncat\n", "tac\nfta\n", "# comment\nfat  fta\n");
    // By now "tac" is already loaded, so Block has to take it out of the bank as well as remember
    // it.
    bank.Block("tac");
    for (const char* w : {"fat", "fta", "tac"}) {
        EXPECT_FALSE(bank.IsAccepted(w)) << w;
        EXPECT_FALSE(bank.IsKeyEligible(w)) << w;
        EXPECT_TRUE(bank.IsBlocked(w)) << w;
    }
    // The pool c a t f could spell all three blocked words, so the empty result below is due to
    // the blocking and not to missing letters.
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    // A blocked word is never offered as an extra word of a pool that spells it.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("catf")), std::vector<std::string>{});
}

// Each tile can be used once, so a word needs as many tiles of a letter as it has copies of it.
// "book" fails on b o k x and passes once a second o is there.
TEST(LevelgenLetterPool, SpellabilityCountsRepeatedLetters) {
    struct Case {
        const char* word;
        const char* tiles;
        bool spells;
    };
    const Case cases[] = {
        {"book", "bokx", false}, // one o tile cannot serve twice
        {"book", "obokx", true},
        {"ball", "ablx", false},
        {"ball", "lbal", true},
        {"cat", "tac", true},
        {"cat", "ca", false},
        {"", "abc", false},
        {"Cat", "cat", false}, // tiles and words share one case
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tavoro::CanSpell(c.word, Tiles(c.tiles)), c.spells) << c.word << " from " << c.tiles;
    // A tile that is not one letter is no use to any word.
    EXPECT_FALSE(Tavoro::CanSpell("cat", {"c", "at"}));
}

// An extra word has to be as long as the key word, spelled from the tiles, and different from the
// key word itself, which is why "cat" is absent from both results.
TEST(LevelgenLetterPool, ExtraWordsAreExactlyThePoolsWordsOfKeyLength) {
    WordBank bank = Bank("cat\n", "act\ntac\ncar\nat\ncats\ntact\nscat\n");
    // Pool c a t s: act (anagram) counts; cats and scat are a letter too long for the row,
    // at too short, tact needs a second t, car an r the pool lacks.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("cats")), (std::vector<std::string>{"act", "tac"}));
    // Trading s for r brings "car" in. The result is compared as a list, so its alphabetical order
    // is part of the expectation.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("catr")), (std::vector<std::string>{"act", "car", "tac"}));
}

// Takes the key word's letters out of the pool and keeps the remaining ones that no extra word
// contains. From c a t r z z that leaves r, z and z.
TEST(LevelgenLetterPool, DeadDecoysAreDecoysNoExtraWordUses) {
    const auto tiles = Tiles("catrzz");
    // "car" uses r, so z is dead, and it is reported once although two tiles carry it. On the next
    // line "zac" uses z too and nothing is left.
    EXPECT_EQ(Tavoro::DeadDecoys("cat", tiles, {"car"}), (std::vector<char>{'z'}));
    EXPECT_EQ(Tavoro::DeadDecoys("cat", tiles, {"car", "zac"}), std::vector<char>{});
    // Key-word letters are never decoys, even when no extra word uses them.
    EXPECT_EQ(Tavoro::DeadDecoys("cat", Tiles("cat"), {}), std::vector<char>{});
}

// A pick must leave at least one decoy that no extra word uses, and among such picks it should
// open up extra words.
TEST(LevelgenDecoyPicker, KeepsADeadDecoyAndFindsExtraWords) {
    // With two decoys the only extra word needing one of them is car (r); the other decoy
    // must then stay out of every word.
    WordBank bank = Bank("cat\n", "car\nact\nrat\narc\n");
    Tavoro::DecoyPicker picker(bank, 10);
    Tavoro::LevelRandom random(7);
    auto choice = picker.Pick("cat", 2, random);
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->decoys.size(), 2u);
    EXPECT_NE(std::find(choice->decoys.begin(), choice->decoys.end(), 'r'), choice->decoys.end());
    // "act" needs the key letters alone, the other three need r. Getting all four shows that the
    // extra words were worked out for the whole pool, decoys included.
    EXPECT_EQ(choice->extraWords, (std::vector<std::string>{"act", "arc", "car", "rat"}));
    ASSERT_EQ(choice->deadDecoys.size(), 1u);
    EXPECT_NE(choice->deadDecoys.front(), 'r');
    // A decoy that repeated a key letter would give the player a second tile for it, so c, a and t
    // are ruled out.
    for (char d : choice->decoys)
        EXPECT_EQ(std::string("cat").find(d), std::string::npos);

    // A single decoy must be the dead one, so r is out of the question.
    auto lone = picker.Pick("cat", 1, random);
    ASSERT_TRUE(lone);
    EXPECT_NE(lone->decoys.front(), 'r');
    // Without r the pool still spells "act", which needs no decoy at all.
    EXPECT_EQ(lone->extraWords, std::vector<std::string>{"act"});
}

// Several decoys compete here, since r, b, h and m each open up words. Two random sources with
// equal seeds go through the same picker, so the second pick would also differ if the first one
// left anything behind in the picker that affects the choice.
TEST(LevelgenDecoyPicker, SameSeedSameChoice) {
    WordBank bank = Bank("cat\n", "car\nact\nrat\narc\nbat\nhat\nmat\n");
    Tavoro::DecoyPicker picker(bank);
    Tavoro::LevelRandom a(42), b(42);
    auto first = picker.Pick("cat", 3, a);
    auto second = picker.Pick("cat", 3, b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->decoys, second->decoys);
    EXPECT_EQ(first->extraWords, second->extraWords);
}

// The cases sit on the edges of the rule. Levels 2 and 31 get no hint while 3 and 30 do. Within
// that range the word's length decides: three or four letters give 1, five or eight give 2, and a
// two-letter word gives none.
TEST(LevelgenPlan, HintRule) {
    struct Case {
        int level;
        std::size_t length;
        int hint;
    };
    const Case cases[] = {{1, 3, 0}, {2, 5, 0}, {3, 4, 1}, {3, 3, 1}, {30, 5, 2}, {31, 5, 0}, {10, 2, 0}, {12, 8, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Tavoro::HintForLevel(c.level, c.length), c.hint) << "level " << c.level << " length " << c.length;
}

// The shipped game's shape: 150 chapters of five ten-level mini stories.
TEST(LevelgenPlan, CurveRisesSlowlyWithBreathersAndLongWordsLate) {
    // 150 chapters times 5 mini stories times 10 levels make the 7500 slots expected below, and
    // the index arithmetic in this test depends on those sizes.
    const auto slots = Tavoro::SlotsFor(std::vector<std::vector<int>>(150, std::vector<int>(5, 10)));
    ASSERT_EQ(slots.size(), 7500u);
    const auto shapes = Tavoro::PlanCurve(slots);
    ASSERT_EQ(shapes.size(), slots.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& s = shapes[i];
        EXPECT_LE(s.keyLength + s.decoys, Tavoro::kMaxPoolTiles) << slots[i].level;
        EXPECT_GE(s.decoys, 2) << slots[i].level;
        EXPECT_GE(s.keyLength, Tavoro::kMinKeyLength) << slots[i].level;
        EXPECT_LE(s.keyLength, Tavoro::kMaxKeyLength) << slots[i].level;
        if (slots[i].level <= 20)
            EXPECT_EQ(s.keyLength, 3) << slots[i].level;
    }
    // Two decoys on each of the first two levels agree with what the content checker demands
    // there: one or two on level 1, exactly two on level 2.
    EXPECT_EQ(shapes[0].decoys, 2);
    EXPECT_EQ(shapes[1].decoys, 2);

    // Chapter averages rise slowly: never down by more than a dithering step, never up by a
    // jump; the mini stories open with a breather below their finale.
    double previous = 0;
    // Both are counted over chapters 76 to 150 only, which is 75 times 50, or 3750 levels.
    int sevenPlus = 0, fullPools = 0;
    for (int c = 0; c < 150; ++c) {
        double sum = 0;
        // Chapter c covers fifty shapes starting at c * 50, so chapter 3 (c = 2) is 100 to 149.
        for (int i = c * 50; i < (c + 1) * 50; ++i) {
            sum += shapes[static_cast<std::size_t>(i)].keyLength;
            if (c >= 75) {
                // The comparison adds 1 when it holds and 0 when it does not.
                sevenPlus += shapes[static_cast<std::size_t>(i)].keyLength >= 7;
                fullPools += shapes[static_cast<std::size_t>(i)].keyLength + shapes[static_cast<std::size_t>(i)].decoys == 15;
            }
        }
        const double average = sum / 50;
        if (c > 0) {
            // Over fifty levels, 0.15 amounts to 7.5 letters in all and 0.5 to 25 letters. The
            // curve may therefore dip a little from one chapter to the next but may not leap.
            EXPECT_GT(average, previous - 0.15) << "chapter " << c + 1;
            EXPECT_LT(average, previous + 0.5) << "chapter " << c + 1;
        }
        previous = average;
        // The first chapter is left out because its first twenty levels all have three-letter
        // words. The opening and the finale of its first two stories are equally long there, and
        // the strict comparison would fail.
        for (int story = 0; story < 5 && c > 0; ++story) {
            // The fourth story of chapter 2 (c = 1, story = 3) starts at index 80, and its finale
            // is index 89.
            const int first = c * 50 + story * 10;
            EXPECT_LT(shapes[static_cast<std::size_t>(first)].keyLength, shapes[static_cast<std::size_t>(first + 9)].keyLength)
                << "chapter " << c + 1 << " story " << story + 1;
        }
    }
    EXPECT_GT(sevenPlus, 3750 / 2) << "7- and 8-letter words are regular in the second half";
    EXPECT_GT(fullPools, 100) << "pools reach 15 tiles in the second half";
    // The last hundred levels are the last two chapters, and their key words must average 6.5
    // letters or more.
    double last = 0;
    for (std::size_t i = shapes.size() - 100; i < shapes.size(); ++i)
        last += shapes[i].keyLength;
    EXPECT_GE(last / 100, 6.5);
}

// GoogleTest builds a new fixture for each test, so no test sees another's changes. The checker is
// made from the bank and members are initialised in the order they are declared, so the bank has
// to stay first.
class LevelgenChecker : public ::testing::Test {
protected:
    WordBank bank = Bank("cat\ndog\nsun\nbed\n", "act\ncar\ngod\ntac\n");
    Tavoro::ContentChecker checker{bank};
};

// The pool r t c z a spells the key word and all three listed extras, with r serving "car" and z
// serving none, so it is the dead decoy. Level 5 is used because levels 1 and 2 have rules of
// their own.
TEST_F(LevelgenChecker, AcceptsASoundLevel) {
    EXPECT_EQ(checker.CheckLevel(5, LevelJson("cat", {"act", "car", "tac"}, "rtcza", 5)), std::vector<std::string>{});
}

// Each case breaks one rule of an otherwise plausible level and expects the matching message.
// Other messages may come with it, so only a phrase is looked for.
TEST_F(LevelgenChecker, ReportsEachBrokenRule) {
    struct Case {
        const char* what;
        nlohmann::json file;
        const char* expected;
    };
    // A generated level has a single key word, so the second one is added to the JSON by hand.
    auto twoKeys = LevelJson("cat", {}, "catz", 5);
    twoKeys["words"].push_back({{"mainKeyWord", true}, {"word", "act"}});
    auto capital = LevelJson("cat", {"act", "tac"}, "catz", 5);
    capital["arrayLetters"][0] = "C";
    // Tile 3 is the decoy z. Overwriting it leaves the key word spellable, so the blank tile
    // itself has to be noticed.
    auto blank = LevelJson("cat", {"act", "tac"}, "catz", 5);
    blank["arrayLetters"][3] = " ";
    // All files are checked as level 5, so the "level field" case is the one that writes 4. The
    // long pool has 16 tiles, one above the limit. In "catr" the only decoy is r and "car" uses
    // it, so no dead one remains. "act" fails as a key word because the bank knows it from the
    // extra list only.
    const Case cases[] = {
        {"missing extra word", LevelJson("cat", {"act"}, "catz", 5), "missing from the extra words: tac"},
        {"extra word the pool cannot spell", LevelJson("cat", {"act", "tac", "car"}, "catz", 5), "'car' cannot be spelled"},
        {"no dead decoy", LevelJson("cat", {"act", "car", "tac"}, "catr", 5), "no decoy tile"},
        {"key not spellable", LevelJson("cat", {}, "cazz", 5), "cannot be spelled from the pool"},
        {"two key words", twoKeys, "needs exactly one"},
        {"upper-case tile", capital, "not one lower-case letter"},
        {"blank tile", blank, "not one lower-case letter"},
        {"too many tiles", LevelJson("cat", {"act", "tac"}, "catbdefhijklmnop", 5), "at most 15"},
        {"extra copy of a key letter", LevelJson("cat", {"act", "tac"}, "cattz", 5), "of key letter 't'"},
        {"level field", LevelJson("cat", {"act", "tac"}, "catz", 4), "level field"},
        {"key not a common word", LevelJson("act", {"cat", "tac"}, "actz", 5), "not a common accepted word"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Mentions(checker.CheckLevel(5, c.file), c.expected)) << c.what;
}

// Level 1 must lay out the key word's tiles first and in order, followed by one or two decoys.
// "zcat" puts a decoy in front, and "tacz" holds the right letters in the wrong order.
TEST_F(LevelgenChecker, FirstLevelWalksTheKeyWordTileByTile) {
    EXPECT_EQ(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catz", 1)), std::vector<std::string>{});
    EXPECT_EQ(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catzq", 1)), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "zcat", 1)), "start with the key word"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "tacz", 1)), "start with the key word"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "cat", 1)), "one or two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catzqx", 1)), "one or two decoys"));
    // No key word of the fixture's bank has a letter twice, so this rule needs a bank and a
    // checker of its own.
    WordBank repeats = Bank("bee\n");
    Tavoro::ContentChecker strict(repeats);
    EXPECT_TRUE(Mentions(strict.CheckLevel(1, LevelJson("bee", {}, "beez", 1)), "repeats a letter"));
}

// Level 2 asks for exactly two decoys but not for any order: z s u q n is "sun" with z and q mixed
// in. One decoy, three and none are all refused, and with none the pool is no longer than the
// word.
TEST_F(LevelgenChecker, SecondLevelHasDecoysForBombAndHint) {
    EXPECT_EQ(checker.CheckLevel(2, LevelJson("sun", {}, "zsuqn", 2)), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "sunz", 2)), "exactly two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "zsxuqn", 2)), "exactly two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "sun", 2)), "longer than its key word"));
}

// CheckAnimName returns the problem as text, so an empty result means the name is fine. The
// accepted form is a template, an underscore, the character, a dash and the state, then optionally
// a dash and the skin. A dot, a missing state, a third dashed part and a missing template prefix
// are each refused.
TEST(LevelgenAnimName, FormatOfStoryNames) {
    using Tavoro::ContentChecker;
    EXPECT_TRUE(ContentChecker::CheckAnimName(1, "nameAnim", "").empty());
    EXPECT_TRUE(ContentChecker::CheckAnimName(1, "nameAnim", "AnimMiniStory0_Pet-wag").empty());
    EXPECT_TRUE(ContentChecker::CheckAnimName(1, "nameAnim", "AnimMiniStoryWithSkin_Hero-wave-casual").empty());
    EXPECT_FALSE(ContentChecker::CheckAnimName(1, "nameAnim", "AnimMiniStory0_Pet-wag.loop").empty());
    EXPECT_FALSE(ContentChecker::CheckAnimName(1, "nameAnim", "AnimMiniStory0_Pet").empty());
    EXPECT_FALSE(ContentChecker::CheckAnimName(1, "nameAnim", "AnimMiniStory0_Pet-a-b-c").empty());
    EXPECT_FALSE(ContentChecker::CheckAnimName(1, "nameAnim", "Pet-wag").empty());
}

// A whole run on a tiny bank: files written, then checked, then broken on purpose.
TEST(LevelgenEndToEnd, GeneratedContentPassesTheCheckAndABrokenFileFails) {
    WordBank bank = Bank("cat\ndog\nsun\nbed\npen\nmap\n", "act\ngod\ndeb\nnap\npan\namp\n");
    const auto story = nlohmann::json::parse(R"({
      "places": ["Home"],
      "cast": [{"name": "Hero", "template": "AnimMiniStoryWithSkin", "skins": ["casual"], "states": ["wave"]},
               {"name": "Pet", "template": "AnimMiniStory0", "states": ["wag"]}],
      "chapters": [{"name": "One", "picture": "one", "miniStories": [
        {"name": "A", "place": "Home", "skin": "casual", "beats": ["Hero:wave", "Pet:wag"]},
        {"name": "B", "place": "Home", "skin": "casual", "beats": ["Pet:wag", "Hero:wave", "Pet:wag"]}]}]
    })");
    std::vector<std::string> problems;
    auto storyline = Tavoro::Storyline::FromJson(story, problems);
    ASSERT_TRUE(storyline) << (problems.empty() ? "" : problems.front());
    // Each beat becomes one level, so the two mini stories give 2 + 3 levels.
    ASSERT_EQ(storyline->Capacity(), 5);

    // Seven words are offered for five levels, but the bank knows "act" as an extra word only. If
    // it were used as a key word, the clean check further down would fail.
    Tavoro::LevelGenerator generator(bank, {"cat", "dog", "sun", "bed", "pen", "map", "act"});
    auto levels = generator.Generate(storyline->Slots(), 1);
    ASSERT_TRUE(levels);
    // insert reports false in its second member for a word already in the set, which is how a
    // repeated key word shows.
    std::set<std::string> keys;
    for (const auto& l : *levels)
        EXPECT_TRUE(keys.insert(l.keyWord).second) << "key word repeated: " << l.keyWord;

    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavoro_levelgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed in the folder's name can be the same from run to run, and a level file left from
    // before would be reported as a stray one.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Tavoro::WriteContent(dir, *storyline, *levels));
    Tavoro::ContentChecker checker(bank);
    // The generator and the checker use the same bank, so a problem reported here means the two
    // disagree about a rule.
    EXPECT_EQ(checker.CheckAssets(dir), std::vector<std::string>{});

    const auto table = nlohmann::json::parse(std::ifstream(dir / "ChapterDataJson.json"));
    // The first level comes from the beat "Hero:wave" of mini story "A". Its name is put together
    // from the cast entry's template and name, the beat's state and the mini story's skin.
    const auto& entry = table["chapterData"]["chapters"][0]["miniStories"][0]["levelDataText"][0];
    EXPECT_EQ(entry["nameAnim"], "AnimMiniStoryWithSkin_Hero-wave-casual");
    EXPECT_EQ(entry["nameAnimBg"], "AnimMiniStory1_Home-scenebackground");
    EXPECT_EQ(entry["animInOneScreen"], true);
    EXPECT_EQ(table["chapterData"]["chapters"][0]["miniStories"][0]["levelDataText"][1]["animInOneScreen"], false);

    // Same seed, same files.
    auto again = generator.Generate(storyline->Slots(), 1);
    ASSERT_TRUE(again);
    for (std::size_t i = 0; i < levels->size(); ++i) {
        EXPECT_EQ((*again)[i].keyWord, (*levels)[i].keyWord);
        EXPECT_EQ((*again)[i].letters, (*levels)[i].letters);
    }

    // A key word used twice, a missing level file and a stray one are all reported.
    auto copy = nlohmann::json::parse(std::ifstream(dir / "Lvls" / "Level1.json"));
    // The level number is corrected so that the copy does not trip the level field rule as well.
    // What remains wrong is the key word it shares with level 1.
    copy["level"] = 2;
    std::ofstream(dir / "Lvls" / "Level2.json") << copy.dump();
    // One rename yields two problems: the table still asks for level 5, and no level of the table
    // owns Level6.json.
    std::filesystem::rename(dir / "Lvls" / "Level5.json", dir / "Lvls" / "Level6.json");
    const auto found = checker.CheckAssets(dir);
    EXPECT_TRUE(Mentions(found, "already used by level 1"));
    EXPECT_TRUE(Mentions(found, "missing file Level5.json"));
    EXPECT_TRUE(Mentions(found, "stray level file Level6.json"));
    std::filesystem::remove_all(dir);
}

TEST(LevelgenWordNet, ReadsEntriesAndTellsInflectionsFromWordsOfTheirOwn) {
    Tavoro::WordNet wn;
    // Licence lines start with a blank; compounds are real lines but no words.
    EXPECT_FALSE(wn.AddIndexLine("  1 This software and database is being provided"));
    // These are lines in the layout of WordNet's index files. "seed" and "need" each appear as a
    // noun and as a verb, and "needs" has an entry of its own as an adverb. "ice_cream" is read
    // without complaint and yet does not become a word, as the IsEntry check below shows.
    for (const char* line : {"year n 4 3 @ ~ + 4 4 15203791 15204983", "years n 1 1 @ 1 1 15237044",
                             "rose n 3 2 @ ~ 3 1 12620196", "rise v 16 4 @ ~ * ; 16 9 01970826",
                             "numb a 1 1 & 1 0 00000001", "number n 11 4 @ ~ + 11 8 05121418",
                             "see v 24 6 @ ~ * $ + ; 24 18 00000002", "seed n 5 4 @ ~ %p + 5 2 13135832",
                             "seed v 8 5 @ ~ $ + ; 8 1 01542074", "need n 4 2 @ ~ 4 1 0", "need v 3 1 $ 3 3 0",
                             "needs r 1 0 1 0 00000003", "ice_cream n 1 1 @ 1 0 07614500"})
        EXPECT_TRUE(wn.AddIndexLine(line)) << line;
    // An exception line gives the inflected form first and its base second.
    wn.AddExceptionLine(Tavoro::WordNet::Verb, "rose rise");
    wn.AddExceptionLine(Tavoro::WordNet::Verb, "seed seed");
    // The caller decides which bases count. This predicate lets all of them through, so the
    // answers below rest on the WordNet data alone.
    const auto any = [](const std::string&) { return true; };

    EXPECT_TRUE(wn.IsEntry("year"));
    EXPECT_FALSE(wn.IsEntry("ice_cream"));
    // The count is summed over the parts of speech: 2 from the noun line and 1 from the verb line.
    EXPECT_EQ(wn.TaggedCount("seed"), 3);
    EXPECT_EQ(wn.InflectionBase("years", any), std::optional<std::string>("year"));  // a plural, though an entry too
    EXPECT_EQ(wn.InflectionBase("rose", any), std::nullopt);     // a flower of its own, not only a past tense
    EXPECT_EQ(wn.InflectionBase("number", any), std::nullopt);   // not only "more numb"
    EXPECT_EQ(wn.InflectionBase("seed", any), std::nullopt);     // the exception file says it is its own base
    EXPECT_EQ(wn.PluralFormBase("needs", any), std::optional<std::string>("need")); // an adverb that reads as a form
    // With "need" refused by the caller no base is left, although the entries are the same as in
    // the line before.
    EXPECT_EQ(wn.PluralFormBase("needs", [](const std::string& w) { return w != "need"; }), std::nullopt);
}

// Load has to return false and name the file it could not read, so that whoever runs the tool
// knows what is absent.
TEST(LevelgenWordNet, MissingDatabaseIsReported) {
    Tavoro::WordNet wn;
    std::string error;
    EXPECT_FALSE(wn.Load(std::filesystem::temp_directory_path() / "no_such_wordnet", error));
    EXPECT_NE(error.find("index.noun"), std::string::npos) << error;
}

TEST(LevelgenWordBank, ExceptionListNeedsAReasonPerWord) {
    struct Case {
        const char* text;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        {"# heading\n\nnth   # a letter string\ndoth # archaic\n", ""},
        {"nth\n", "line 1: 'nth' has no reason"},
        {"nth #   \n", "has no reason"},
        {"ok # fine\nnth doth # two\n", "line 2: one word per line"},
        {"Nth # capital\n", "not a plain lower-case word"},
    };
    for (const auto& c : cases) {
        // A new bank for each case, since an accepted list changes the bank it is loaded into.
        WordBank bank = Bank("nth\ndoth\ncat\n");
        std::istringstream in(c.text);
        std::string error;
        const bool ok = bank.LoadExceptions(in, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused list excepts nothing; an accepted one takes its words from both roles.
        EXPECT_EQ(bank.IsAccepted("nth"), !ok) << c.text;
        EXPECT_TRUE(bank.IsAccepted("cat"));
    }
    WordBank bank = Bank("");
    std::istringstream in("doth # archaic\n");
    std::string error;
    ASSERT_TRUE(bank.LoadExceptions(in, error));
    // Here the exceptions come first and the words after, the reverse of the cases above. The bank
    // must remember the excepted word and turn it away even when it arrives as a key word.
    std::istringstream later("doth\n");
    bank.AddWords(later, true);
    EXPECT_FALSE(bank.IsAccepted("doth")) << "a list read later cannot bring an excepted word back";
    EXPECT_TRUE(bank.IsExcepted("doth"));
}

// Sorts by three things in turn. "emu" is hand-picked and leads although it is in the largest
// size, 35. "cat" follows from size 10. In size 20 "fox", with a familiarity of 50, goes before
// "dog" with 0, and "yak" from size 35 is last.
TEST(LevelgenGenerator, KeyQueuePrefersHandPickedThenSmallerSizesThenFamiliarWords) {
    WordBank bank;
    std::istringstream s10("cat\n"), s20("dog\nfox\n"), s35("yak\nemu\n");
    bank.AddWords(s10, true, 10);
    bank.AddWords(s20, true, 20);
    bank.AddWords(s35, true, 35);
    Tavoro::KeyKnowledge knowledge;
    knowledge.familiarity = [](const std::string& w) { return w == "fox" ? 50 : 0; };
    Tavoro::LevelGenerator generator(bank, {"emu"}, knowledge);
    EXPECT_EQ(generator.KeyQueue(3, 7), (std::vector<std::string>{"emu", "cat", "fox", "dog", "yak"}));
}

// An override fixes a level's key word and tiles by hand. The generator keeps both, works out the
// extra words itself and fills the remaining levels around them. One bad override fails the whole
// run.
TEST(LevelgenGenerator, OverridesKeepTheirPoolAndBreakingOneStopsTheRun) {
    WordBank bank = Bank("jam\nbag\ncat\ndog\nsun\n", "dam\nmad\nago\nboa\ngab\n", "bog\n");
    Tavoro::LevelGenerator generator(bank, {});
    const auto slots = Tavoro::SlotsFor({{3}});
    // "jamed" is "jam" with the decoys e and d, where d allows "dam" and "mad". "qgaob" is "bag"
    // with q and o mixed in, and it must come out in this very order.
    std::map<int, Tavoro::LevelOverride> overrides{{1, {"jam", Tiles("jamed")}}, {2, {"bag", Tiles("qgaob")}}};
    auto levels = generator.Generate(slots, 3, overrides);
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[0].letters, Tiles("jamed"));
    EXPECT_EQ((*levels)[0].extraWords, (std::vector<std::string>{"dam", "mad"}));
    EXPECT_EQ((*levels)[1].extraWords, (std::vector<std::string>{"ago", "boa", "gab"})) << "bog is blocked";
    // Level 3 has no override, so its word is the generator's choice, and a word taken by an
    // override must not be chosen again.
    EXPECT_NE((*levels)[2].keyWord, "jam");

    struct Case {
        Tavoro::LevelOverride o;
        const char* rule;
    };
    // Each override breaks one rule. "dam" is accepted but is only an extra word, "jamjz" has a
    // second j, "jamzz" carries z twice, and "jam" alone has nothing to lead the player astray.
    const Case cases[] = {
        {{"bog", Tiles("bogxz")}, "on the blocklist"},
        {{"dam", Tiles("damxz")}, "not a key word"},
        {{"jam", Tiles("jamjz")}, "key letter"},
        {{"jam", Tiles("jamzz")}, "repeats a decoy"},
        {{"jam", Tiles("jam")}, "no decoy"},
        {{"jam", {"j", "a", "m", "Z"}}, "not one lower-case letter"},
    };
    for (const auto& c : cases) {
        const auto problem = generator.CheckOverride(2, c.o);
        EXPECT_NE(problem.find("level 2: override"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.rule), std::string::npos) << problem;
        // A refused override is not replaced by a generated level: Generate returns no levels at
        // all.
        EXPECT_FALSE(generator.Generate(slots, 3, {{2, c.o}})) << c.rule;
    }
}

TEST(LevelgenStoryline, DisplayNamesPicturesAndScenesAreChecked) {
    // Pastes the four arguments into the JSON text as they are, so they must not contain quotes or
    // backslashes. The second mini story is fixed: it uses the scene "walk" but states a place and
    // a skin of its own.
    auto story = [](const std::string& chapterName, const std::string& picture, const std::string& miniName,
                    const std::string& scene) {
        return nlohmann::json::parse(R"({
          "places": ["Home", "Park"], "chapterPictures": ["new_town"],
          "cast": [{"name": "Hero", "template": "AnimMiniStoryWithSkin", "skins": ["casual", "sport"], "states": ["wave"]},
                   {"name": "Pet", "template": "AnimMiniStory0", "states": ["wag"]}],
          "scenes": {"walk": {"place": "Home", "skin": "casual", "beats": ["Hero:wave", "Pet:wag"]}},
          "chapters": [{"name": ")" + chapterName + R"(", "picture": ")" + picture + R"(", "miniStories": [
            {"name": ")" + miniName + R"(", "scene": ")" + scene + R"("},
            {"name": "Second", "scene": "walk", "place": "Park", "skin": "sport"}]}]})");
    };
    std::vector<std::string> problems;
    auto good = Tavoro::Storyline::FromJson(story("A New Town", "new_town", "Packing Up", "walk"), problems);
    ASSERT_TRUE(good) << (problems.empty() ? "" : problems.front());
    // Both mini stories use "walk" with its two beats, which makes four levels.
    EXPECT_EQ(good->Capacity(), 4);
    // The mini story's own place wins over the scene's "Home". The next check shows the same for
    // the skin, "sport" instead of "casual".
    EXPECT_EQ(good->chapters[0].miniStories[1].place, "Park");
    EXPECT_EQ(good->SolveAnimName(good->chapters[0].miniStories[1].beats[0], good->chapters[0].miniStories[1]),
              "AnimMiniStoryWithSkin_Hero-wave-sport");
    // Slots run through the mini stories in order. The first story takes slots 0 and 1, so slot 2
    // is the opening level of the second, with story and position counted from 0.
    const auto slots = good->Slots();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[2].story, 1);
    EXPECT_EQ(slots[2].position, 0);

    struct Case {
        nlohmann::json json;
        const char* problem;
    };
    // "second" repeats the fixed name "Second" in another case and is still refused.
    const Case cases[] = {
        {story("A Chapter Name Far Too Long", "new_town", "Packing Up", "walk"), "longer than 22"},
        {story("A New Town", "new_town", "A Mini Story Name Far Too Long", "walk"), "longer than 24"},
        {story("A New Town", "new_town", "second", "walk"), "used twice"},
        {story("A New Town", "old_town", "Packing Up", "walk"), "unknown picture"},
        {story("A New Town", "new_town", "Packing Up", "run"), "unknown scene"},
    };
    for (const auto& c : cases) {
        // FromJson is handed the same list each time, so it is cleared or a message from an
        // earlier case could satisfy this one.
        problems.clear();
        EXPECT_FALSE(Tavoro::Storyline::FromJson(c.json, problems));
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.problem;
    }
}

// New content is first written to a stage folder beside the live one and then moved over in a
// second step. The test looks at the live folder between the two steps and again after them.
TEST(LevelgenFiles, ContentIsStagedAndMovedInPlaceWhole) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavoro_levelgen_stage_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Lvls");
    // Three old files, three fates: the credits are not generated and must survive, Level9 lies
    // beyond the single new level and must go, and the chapter table must be replaced.
    std::ofstream(dir / "Lvls" / "CREDITS.md") << "credits";
    std::ofstream(dir / "Lvls" / "Level9.json") << "{}";
    std::ofstream(dir / "ChapterDataJson.json") << "old";

    std::vector<std::string> problems;
    auto storyline = Tavoro::Storyline::FromJson(nlohmann::json::parse(R"({
      "places": ["Home"], "cast": [{"name": "Pet", "template": "AnimMiniStory0", "states": ["wag"]}],
      "chapters": [{"name": "One", "picture": "one", "miniStories": [{"name": "A", "place": "Home", "beats": ["Pet:wag"]}]}]})"),
                                                 problems);
    ASSERT_TRUE(storyline);
    // The level is put together by hand, as this test is about files and not about choosing words.
    // The storyline's single beat calls for exactly one level.
    Tavoro::GeneratedLevel level;
    level.level = 1;
    level.keyWord = "cat";
    level.letters = Tiles("catzq");
    const auto stage = Tavoro::StageDirFor(dir);
    ASSERT_TRUE(Tavoro::StageContent(stage, dir, *storyline, {level}));
    // Staged only: the old content is untouched until the move.
    EXPECT_TRUE(std::filesystem::exists(dir / "Lvls" / "Level9.json"));
    EXPECT_EQ(ReadAll(dir / "ChapterDataJson.json"), std::optional<std::string>("old"));
    const auto staged = ReadAll(stage / "Lvls" / "Level1.json");
    // Stops the test if the staged file is missing, because the next line reads through the
    // optional.
    ASSERT_TRUE(staged);
    // The first line break found is also the last character, so the file has exactly one.
    EXPECT_EQ(staged->find("\n"), staged->size() - 1) << "written compactly, one line";

    ASSERT_TRUE(Tavoro::CommitContent(stage, dir));
    EXPECT_FALSE(std::filesystem::exists(stage));
    EXPECT_FALSE(std::filesystem::exists(dir / "Lvls" / "Level9.json")) << "old levels beyond the new end are gone";
    EXPECT_TRUE(std::filesystem::exists(dir / "Lvls" / "Level1.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Lvls" / "STORIES.md"));
    EXPECT_EQ(ReadAll(dir / "Lvls" / "CREDITS.md"), std::optional<std::string>("credits"));
    EXPECT_NE(ReadAll(dir / "ChapterDataJson.json"), std::optional<std::string>("old"));
    std::filesystem::remove_all(dir);
}

} // namespace
