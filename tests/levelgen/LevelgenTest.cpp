// The level generator's rules on tiny inline word lists, so every expectation can be
// checked by hand. The library sources are compiled in here directly.
#include "tools/levelgen/ContentChecker.cpp"
#include "tools/levelgen/ContentFiles.cpp"
#include "tools/levelgen/DecoyPicker.cpp"
#include "tools/levelgen/LetterPool.cpp"
#include "tools/levelgen/LevelGenerator.cpp"
#include "tools/levelgen/LevelPlan.cpp"
#include "tools/levelgen/Storyline.cpp"
#include "tools/levelgen/WordBank.cpp"
#include "tools/levelgen/WordNet.cpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Tavoro::WordBank;

// Splits a string into one-letter tiles in the given order. Repeated letters stay separate tiles,
// so "catrzz" gives six tiles with two z among them, which the pool tests rely on.
std::vector<std::string> Tiles(const std::string& letters) {
    std::vector<std::string> tiles;
    for (char c : letters)
        tiles.emplace_back(1, c);
    return tiles;
}

// Builds a bank from word lists given as text. The blocklist is loaded first, then the key words,
// then the extra words, so a blocked word is already known when the lists try to add it. An
// argument left empty is just an empty stream.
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

// Makes the JSON of one level file the way the real writer does, then sends it through text and
// parses it back. The result is a plain nlohmann::json that a test can damage field by field
// before giving it to the checker.
nlohmann::json LevelJson(const std::string& key, const std::vector<std::string>& extras, const std::string& letters,
                         int level) {
    Tavoro::GeneratedLevel l;
    l.level = level;
    l.keyWord = key;
    l.extraWords = extras;
    l.letters = Tiles(letters);
    return nlohmann::json::parse(Tavoro::LevelFileJson(l, "").dump());
}

// Looks for a fragment of a message, not the whole message, and ignores other problems in the
// list. A broken level may therefore break a second rule without upsetting the case that is being
// tested. An empty list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(LevelgenWordBank, KeepsOnlyPlainLowerCaseWords) {
    // Of the seven lines only cat and dog may survive: a capital, an apostrophe, an accented
    // letter or a digit rules a word out. The blanks around dog must be trimmed rather than count
    // against it.
    WordBank bank = Bank("cat\nCat\nbob's\ncan't\ncafé\nx2\n  dog \n");
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    EXPECT_TRUE(bank.IsKeyEligible("dog"));
    EXPECT_EQ(bank.AcceptedCount(), 2u);
}

TEST(LevelgenWordBank, ExtraListNeverMakesKeyWords) {
    // The word cat is in both lists. Loading it again as an extra word must not take away the key
    // role it got first, while act, known only as an extra, must never gain that role.
    WordBank bank = Bank("cat\n", "act\ncat\n");
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    EXPECT_TRUE(bank.IsAccepted("act"));
    EXPECT_FALSE(bank.IsKeyEligible("act"));
}

TEST(LevelgenWordBank, BlocklistRemovesWordFromBothRoles) {
    // Blocked before and after loading, from the key list and from the extra list alike.
    WordBank bank = Bank("fat\ncat\n", "tac\nfta\n", "# comment\nfat  fta\n");
    // The word tac has already been accepted from the extra list here, so Block has to withdraw a
    // loaded word and not merely refuse a later one. fat and fta cover the other order, and they
    // share one blocklist line, so both words on a line have to count.
    bank.Block("tac");
    for (const char* w : {"fat", "fta", "tac"}) {
        EXPECT_FALSE(bank.IsAccepted(w)) << w;
        EXPECT_FALSE(bank.IsKeyEligible(w)) << w;
        EXPECT_TRUE(bank.IsBlocked(w)) << w;
    }
    EXPECT_TRUE(bank.IsKeyEligible("cat"));
    // A blocked word is never offered as an extra word of a pool that spells it.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("catf")), std::vector<std::string>{});
}

TEST(LevelgenLetterPool, SpellabilityCountsRepeatedLetters) {
    struct Case {
        const char* word;
        const char* tiles;
        bool spells;
    };
    // Each row pairs a word with a pool. The pool may hold letters to spare and in any order, but
    // each tile serves once. The empty word counts as not spellable, although no letter of it is
    // missing.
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

TEST(LevelgenLetterPool, ExtraWordsAreExactlyThePoolsWordsOfKeyLength) {
    WordBank bank = Bank("cat\n", "act\ntac\ncar\nat\ncats\ntact\nscat\n");
    // Pool c a t s: act (anagram) counts; cats and scat are a letter too long for the row,
    // at too short, tact needs a second t, car an r the pool lacks.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("cats")), (std::vector<std::string>{"act", "tac"}));
    // With r in place of s, car becomes spellable. It was loaded after tac yet is expected before
    // it, so the result is in alphabetical order and not in load order. The key word cat is itself
    // left out of its extras.
    EXPECT_EQ(Tavoro::ExtraWordsFor(bank, "cat", Tiles("catr")), (std::vector<std::string>{"act", "car", "tac"}));
}

TEST(LevelgenLetterPool, DeadDecoysAreDecoysNoExtraWordUses) {
    const auto tiles = Tiles("catrzz");
    // Beyond c, a and t the pool holds r, z and z. The word car uses r, which leaves z, and z is
    // reported once although two tiles carry it. Adding zac on the next line puts z to use and
    // empties the list.
    EXPECT_EQ(Tavoro::DeadDecoys("cat", tiles, {"car"}), (std::vector<char>{'z'}));
    EXPECT_EQ(Tavoro::DeadDecoys("cat", tiles, {"car", "zac"}), std::vector<char>{});
    // Key-word letters are never decoys, even when no extra word uses them.
    EXPECT_EQ(Tavoro::DeadDecoys("cat", Tiles("cat"), {}), std::vector<char>{});
}

TEST(LevelgenDecoyPicker, KeepsADeadDecoyAndFindsExtraWords) {
    // With two decoys the only extra word needing one of them is car (r); the other decoy
    // must then stay out of every word.
    WordBank bank = Bank("cat\n", "car\nact\nrat\narc\n");
    Tavoro::DecoyPicker picker(bank, 10);
    Tavoro::LevelRandom random(7);
    auto choice = picker.Pick("cat", 2, random);
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->decoys.size(), 2u);
    // car, rat and arc each need r, while act needs only the key's own letters. Taking r therefore
    // raises the extra words from one to four, and this is why r must be among the two decoys.
    EXPECT_NE(std::find(choice->decoys.begin(), choice->decoys.end(), 'r'), choice->decoys.end());
    EXPECT_EQ(choice->extraWords, (std::vector<std::string>{"act", "arc", "car", "rat"}));
    ASSERT_EQ(choice->deadDecoys.size(), 1u);
    EXPECT_NE(choice->deadDecoys.front(), 'r');
    for (char d : choice->decoys)
        EXPECT_EQ(std::string("cat").find(d), std::string::npos);

    // A single decoy must be the dead one, so r is out of the question.
    auto lone = picker.Pick("cat", 1, random);
    // If r were the lone decoy, car would use it and no dead decoy would be left. The pick has to
    // give up the three r words and keep act alone.
    ASSERT_TRUE(lone);
    EXPECT_NE(lone->decoys.front(), 'r');
    EXPECT_EQ(lone->extraWords, std::vector<std::string>{"act"});
}

TEST(LevelgenDecoyPicker, SameSeedSameChoice) {
    WordBank bank = Bank("cat\n", "car\nact\nrat\narc\nbat\nhat\nmat\n");
    Tavoro::DecoyPicker picker(bank);
    // Two generators are started from the same seed, rather than one used twice, so that both
    // picks begin from the same random state.
    Tavoro::LevelRandom a(42), b(42);
    auto first = picker.Pick("cat", 3, a);
    auto second = picker.Pick("cat", 3, b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->decoys, second->decoys);
    EXPECT_EQ(first->extraWords, second->extraWords);
}

TEST(LevelgenPlan, HintRuleAndCurve) {
    struct Case {
        int level;
        std::size_t length;
        int hint;
    };
    // The rows that expect a hint are levels 3, 12 and 30, multiples of three; key lengths 3 and 4
    // give 1, and lengths 5 and 8 give 2. The other rows expect 0 whatever the length.
    const Case cases[] = {{1, 3, 0}, {2, 5, 0}, {3, 4, 1}, {3, 3, 1}, {30, 5, 2}, {31, 5, 0}, {10, 2, 0}, {12, 8, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Tavoro::HintForLevel(c.level, c.length), c.hint) << "level " << c.level << " length " << c.length;

    // Starting from 0 lets level 1 pass the comparison. Over 400 levels the key may stay the same
    // length or grow but never shrink, key and decoys together must fit the pool limit, and at
    // least one decoy must remain.
    int previous = 0;
    for (int level = 1; level <= 400; ++level) {
        const auto shape = Tavoro::LevelShapeFor(level, false);
        EXPECT_GE(shape.keyLength, previous) << level;
        EXPECT_LE(shape.keyLength + shape.decoys, Tavoro::kMaxPoolTiles) << level;
        EXPECT_GE(shape.decoys, 1) << level;
        previous = shape.keyLength;
    }
    // The loop above passes false throughout, so its rule of never getting shorter is not checked
    // for true. Here level 296 with true expects 7 letters and level 300 with false expects 8.
    EXPECT_EQ(Tavoro::LevelShapeFor(1, true).keyLength, 3);
    EXPECT_EQ(Tavoro::LevelShapeFor(2, false).decoys, 2);
    EXPECT_EQ(Tavoro::LevelShapeFor(300, false).keyLength, 8);
    EXPECT_EQ(Tavoro::LevelShapeFor(296, true).keyLength, 7);
}

// Gives the checker tests a small bank in which cat, dog, sun and bed may be key words, and act,
// car, god and tac are extras only. The checker is built from the bank, and members are
// initialised in the order of declaration, so bank has to stay above checker.
class LevelgenChecker : public ::testing::Test {
protected:
    WordBank bank = Bank("cat\ndog\nsun\nbed\n", "act\ncar\ngod\ntac\n");
    Tavoro::ContentChecker checker{bank};
};

TEST_F(LevelgenChecker, AcceptsASoundLevel) {
    // The pool r t c z a is shuffled on purpose, as only level 1 needs the key word in front. r
    // serves car, z serves no word and is the dead decoy, and all three spellable extras are
    // listed.
    EXPECT_EQ(checker.CheckLevel(5, LevelJson("cat", {"act", "car", "tac"}, "rtcza", 5)), std::vector<std::string>{});
}

// Starts from a level for cat and breaks it in one way per row, then expects the message for that
// rule. Level 5 is used so that the special pool rules of levels 1 and 2 stay out of the way.
TEST_F(LevelgenChecker, ReportsEachBrokenRule) {
    struct Case {
        const char* what;
        nlohmann::json file;
        const char* expected;
    };
    auto twoKeys = LevelJson("cat", {}, "catz", 5);
    // A second entry marked as key word is added by hand, because the level structure has room for
    // only one key word.
    twoKeys["words"].push_back({{"mainKeyWord", true}, {"word", "act"}});
    auto capital = LevelJson("cat", {"act", "tac"}, "catz", 5);
    capital["arrayLetters"][0] = "C";
    auto blank = LevelJson("cat", {"act", "tac"}, "catz", 5);
    // Index 3 of the pool "catz" is the decoy z, so the key word can still be spelled and the
    // blank tile is what gets reported.
    blank["arrayLetters"][3] = " ";
    // The numbers sit right at the limits. "catbdefhijklmnop" has 16 tiles, one over the 15
    // allowed; "catr" has a single decoy, which car uses; "cazz" lacks the t; "cattz" holds a
    // second t that cat does not need. The level field row is written as 4 but checked as 5, and
    // act is in the bank only as an extra.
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

TEST_F(LevelgenChecker, FirstLevelWalksTheKeyWordTileByTile) {
    // On level 1 the pool has to open with the key word in its own order and end with one or two
    // decoys. "zcat" puts the decoy first, "tacz" has the right letters in the wrong order, "cat"
    // has no decoy and "catzqx" has three.
    EXPECT_EQ(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catz", 1)), std::vector<std::string>{});
    EXPECT_EQ(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catzq", 1)), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "zcat", 1)), "start with the key word"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "tacz", 1)), "start with the key word"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "cat", 1)), "one or two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(1, LevelJson("cat", {"act", "tac"}, "catzqx", 1)), "one or two decoys"));
    // No key word in the fixture's bank repeats a letter, so this rule needs a bank of its own.
    WordBank repeats = Bank("bee\n");
    Tavoro::ContentChecker strict(repeats);
    EXPECT_TRUE(Mentions(strict.CheckLevel(1, LevelJson("bee", {}, "beez", 1)), "repeats a letter"));
}

TEST_F(LevelgenChecker, SecondLevelHasDecoysForBombAndHint) {
    // On level 2 the order is free but the number of decoys is fixed: "zsuqn" hides sun among z
    // and q. One decoy or three is refused, and a pool with none gets a different message, about
    // not being longer than its key word.
    EXPECT_EQ(checker.CheckLevel(2, LevelJson("sun", {}, "zsuqn", 2)), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "sunz", 2)), "exactly two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "zsxuqn", 2)), "exactly two decoys"));
    EXPECT_TRUE(Mentions(checker.CheckLevel(2, LevelJson("sun", {}, "sun", 2)), "longer than its key word"));
}

TEST(LevelgenAnimName, FormatOfStoryNames) {
    using Tavoro::ContentChecker;
    // An empty name is accepted. Otherwise a name is a template, an underscore, a character and a
    // state, with an optional skin after a second dash. The four refused names have a dot suffix,
    // no state, a part too many and no template.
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
    // Story A has two beats and story B has three, and each beat takes one level: 2 + 3 = 5,
    // exactly the number asked for below.
    ASSERT_EQ(storyline->Capacity(), 5);

    // act is offered as a candidate but is only an extra word in the bank. A level built on it
    // would fail the check further down, so the generator has to pass over it.
    Tavoro::LevelGenerator generator(bank, {"cat", "dog", "sun", "bed", "pen", "map", "act"});
    auto levels = generator.Generate(5, 1, storyline->MiniStoryStarts());
    ASSERT_TRUE(levels);
    std::set<std::string> keys;
    for (const auto& l : *levels)
        EXPECT_TRUE(keys.insert(l.keyWord).second) << "key word repeated: " << l.keyWord;

    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavoro_levelgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A run that stopped at a failed ASSERT leaves its folder behind, and old level files would be
    // reported as strays. Removing a folder that does not exist does no harm.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Tavoro::WriteContent(dir, *storyline, *levels));
    Tavoro::ContentChecker checker(bank);
    EXPECT_EQ(checker.CheckAssets(dir), std::vector<std::string>{});

    const auto table = nlohmann::json::parse(std::ifstream(dir / "ChapterDataJson.json"));
    const auto& entry = table["chapterData"]["chapters"][0]["miniStories"][0]["levelDataText"][0];
    // The first beat of story A is Hero:wave in the casual skin, so the name is put together from
    // Hero's template, the character, the state and the skin. The background name comes from the
    // place, Home.
    EXPECT_EQ(entry["nameAnim"], "AnimMiniStoryWithSkin_Hero-wave-casual");
    EXPECT_EQ(entry["nameAnimBg"], "AnimMiniStory1_Home-scenebackground");
    EXPECT_EQ(entry["animInOneScreen"], true);
    EXPECT_EQ(table["chapterData"]["chapters"][0]["miniStories"][0]["levelDataText"][1]["animInOneScreen"], false);

    // Same seed, same files.
    auto again = generator.Generate(5, 1, storyline->MiniStoryStarts());
    ASSERT_TRUE(again);
    // Key words and tiles are compared level by level, tile order included, so the shuffle has to
    // repeat as well as the choice of words.
    for (std::size_t i = 0; i < levels->size(); ++i) {
        EXPECT_EQ((*again)[i].keyWord, (*levels)[i].keyWord);
        EXPECT_EQ((*again)[i].letters, (*levels)[i].letters);
    }

    // A key word used twice, a missing level file and a stray one are all reported.
    auto copy = nlohmann::json::parse(std::ifstream(dir / "Lvls" / "Level1.json"));
    // The copy's level field is changed to match its new file name, which leaves the repeated key
    // word as the thing that is wrong with it.
    copy["level"] = 2;
    std::ofstream(dir / "Lvls" / "Level2.json") << copy.dump();
    // A single rename gives two faults: number 5 is now missing, and number 6 lies beyond the five
    // levels of the storyline.
    std::filesystem::rename(dir / "Lvls" / "Level5.json", dir / "Lvls" / "Level6.json");
    const auto found = checker.CheckAssets(dir);
    EXPECT_TRUE(Mentions(found, "already used by level 1"));
    EXPECT_TRUE(Mentions(found, "missing file Level5.json"));
    EXPECT_TRUE(Mentions(found, "stray level file Level6.json"));
    std::filesystem::remove_all(dir);
}

} // namespace
