/*
 * Checks level files and the chapter table against the generator's rules and gathers one text line
 * per broken rule instead of stopping at the first. CheckAssets drives it: it walks the chapter
 * table in order, sends each entry's animation names to CheckAnimName and its level file to
 * CheckLevel, then looks for level files the table does not reach. Types are tested before values
 * are read, and a part whose shape is wrong is reported and skipped, since the later rules could
 * not be applied to it. Nothing is written; the word rules come from the bank and the shared level
 * planning functions.
 */
#include "tools/levelgen/ContentChecker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tools/levelgen/LetterPool.h"
#include "tools/levelgen/LevelPlan.h"

namespace Tavoro {

namespace {

// Prefix of the problem lines about a level, so they can be traced to their file: 7 gives "level
// 7: ".
std::string Lvl(int level) { return "level " + std::to_string(level) + ": "; }

std::string JoinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : ", ") + w;
    return out;
}

// Parses without exceptions: broken JSON comes back as a discarded value, which becomes an error
// text here. On false, error is set and out must not be used. The text holds only the file name,
// so callers put their own context in front.
bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "missing file " + path.filename().string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    out = nlohmann::json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        error = "not JSON: " + path.filename().string();
        return false;
    }
    return true;
}

// False for a non-object, a missing key or another type, so a true result means get<> on that
// field will not throw for its type. The key is looked for first because reading an absent key of
// a const object is not allowed.
bool HasType(const nlohmann::json& obj, const char* key, nlohmann::json::value_t type) {
    if (!obj.is_object() || !obj.contains(key))
        return false;
    const auto t = obj[key].type();
    // The parser stores 5 as unsigned and -5 as signed, so both count as integers. 5.0 is a float
    // and is refused.
    if (type == nlohmann::json::value_t::number_integer)
        return t == nlohmann::json::value_t::number_integer || t == nlohmann::json::value_t::number_unsigned;
    return t == type;
}

} // namespace

// Runs from shape to content: the fields, then the key word, the tiles, the extra words and last
// the tutorial rules of levels 1 and 2. It returns early only where later rules would have nothing
// to work on: no object, no word or tile array, or not exactly one key word.
std::vector<std::string> ContentChecker::CheckLevel(int level, const nlohmann::json& file) const {
    using V = nlohmann::json::value_t;
    std::vector<std::string> problems;
    auto problem = [&](const std::string& text) { problems.push_back(Lvl(level) + text); };

    if (!file.is_object()) {
        problem("file is not a JSON object");
        return problems;
    }
    if (!HasType(file, "hasAnimStoryEnd", V::boolean))
        problem("hasAnimStoryEnd missing or not a bool");
    if (!HasType(file, "clipAnimName", V::string))
        problem("clipAnimName missing or not a string");
    // The type test stands first, so the number is read only when there is an integer to read.
    if (!HasType(file, "level", V::number_integer) || file["level"].get<int>() != level)
        problem("level field does not hold " + std::to_string(level));
    if (!HasType(file, "words", V::array) || !HasType(file, "arrayLetters", V::array)) {
        problem("words or arrayLetters missing or not an array");
        return problems;
    }

    // Words that break the plain-word rule are still sorted into keys or extras, so the later
    // rules see them too and may add further lines for the same word.
    std::vector<std::string> keys;
    std::vector<std::string> extras;
    for (const auto& w : file["words"]) {
        if (!HasType(w, "mainKeyWord", V::boolean) || !HasType(w, "word", V::string)) {
            problem("a words entry lacks mainKeyWord or word");
            continue;
        }
        const std::string text = w["word"].get<std::string>();
        if (text.find('"') != std::string::npos)
            problem("word with a double quote: " + text);
        if (!WordBank::IsPlainWord(text))
            problem("word is not plain lower-case a to z: '" + text + "'");
        (w["mainKeyWord"].get<bool>() ? keys : extras).push_back(text);
    }
    // The rules below all compare against a single key word; with none or several there is no
    // fixed length or letter set to compare with.
    if (keys.size() != 1) {
        problem("has " + std::to_string(keys.size()) + " key words, needs exactly one");
        return problems;
    }
    const std::string& key = keys.front();

    // A string of the wrong form is reported but kept, so it counts towards the tile limit; an
    // entry that is no string is dropped.
    std::vector<std::string> tiles;
    for (const auto& t : file["arrayLetters"]) {
        if (!t.is_string()) {
            problem("an arrayLetters entry is not a string");
            continue;
        }
        const std::string tile = t.get<std::string>();
        if (tile.size() != 1 || tile[0] < 'a' || tile[0] > 'z')
            problem("tile is not one lower-case letter: '" + tile + "'");
        tiles.push_back(tile);
    }
    if (static_cast<int>(tiles.size()) > kMaxPoolTiles)
        problem(std::to_string(tiles.size()) + " tiles, at most " + std::to_string(kMaxPoolTiles) + " fit");

    if (!bank.IsKeyEligible(key))
        problem("key word '" + key + "' is not a common accepted word (or is blocked)");
    if (!CanSpell(key, tiles))
        problem("key word '" + key + "' cannot be spelled from the pool");

    // The pool is the key word's letters, each as often as in the key word, plus decoys.
    const LetterCounts keyCounts = LetterCounts::OfWord(key);
    const LetterCounts poolCounts = LetterCounts::OfTiles(tiles);
    // Only letters of the key word are compared; other letters are decoys and may occur in any
    // number. With key "apple" and a pool holding one p, the counts are 1 and 2 and the line reads
    // "pool holds 1 of key letter 'p', the key word 2".
    for (int i = 0; i < 26; ++i)
        if (keyCounts.count[i] > 0 && poolCounts.count[i] != keyCounts.count[i])
            problem(std::string("pool holds ") + std::to_string(poolCounts.count[i]) + " of key letter '" +
                    static_cast<char>('a' + i) + "', the key word " + std::to_string(keyCounts.count[i]));
    // A decoy is a tile whose letter is nowhere in the key word. For key "cat" and tiles c, a, t,
    // s, e this gives 2. The tutorial rules at the end use the number.
    int decoyTiles = 0;
    for (const auto& t : tiles)
        if (t.size() == 1 && key.find(t[0]) == std::string::npos)
            ++decoyTiles;

    // Holds each extra word once: a failed insert reveals a duplicate, and the set is used again
    // below to find words that are absent.
    std::set<std::string> seen;
    for (const auto& e : extras) {
        if (!seen.insert(e).second)
            problem("extra word listed twice: " + e);
        if (e == key)
            problem("key word also listed as an extra word");
        if (e.size() != key.size())
            problem("extra word '" + e + "' does not have the key word's length");
        if (!bank.IsAccepted(e))
            problem("extra word '" + e + "' is not accepted (unknown or blocked)");
        if (!CanSpell(e, tiles))
            problem("extra word '" + e + "' cannot be spelled from the pool");
    }
    // The other direction of the loop above: that one rejects listed words that do not belong,
    // this one finds words the pool spells that are not listed. Both must pass for the list to be
    // exact.
    const auto expected = ExtraWordsFor(bank, key, tiles);
    std::vector<std::string> missing;
    for (const auto& w : expected)
        if (!seen.count(w))
            missing.push_back(w);
    if (!missing.empty())
        problem("pool spells words missing from the extra words: " + JoinWords(missing));

    if (DeadDecoys(key, tiles, extras).empty())
        problem("no decoy tile is left out of every extra word, so the bomb may find nothing to clear");

    if (level == 1) {
        if (key.size() != 3)
            problem("level 1 needs a 3-letter key word");
        // A set keeps each letter once, so "eye" shrinks from 3 to 2 and is reported.
        if (std::set<char>(key.begin(), key.end()).size() != key.size())
            problem("level 1's key word repeats a letter");
        // The bound is tested before the tile is read, as the pool may be shorter than the key
        // word. The first mismatch ends the loop, giving one line instead of one per letter.
        for (std::size_t i = 0; i < key.size(); ++i)
            if (i >= tiles.size() || tiles[i] != std::string(1, key[i])) {
                problem("level 1's pool must start with the key word's letters in order");
                break;
            }
        if (decoyTiles < 1 || decoyTiles > 2)
            problem("level 1 needs one or two decoys, has " + std::to_string(decoyTiles));
    }
    if (level == 2) {
        if (tiles.size() <= key.size())
            problem("level 2's pool must be longer than its key word");
        // One bomb press clears at most two decoys; with exactly two the hint tutorial that
        // follows reveals a letter instead of clearing a last decoy.
        if (decoyTiles != 2)
            problem("level 2 needs exactly two decoys, has " + std::to_string(decoyTiles));
    }
    return problems;
}

// Splits the name at '-' and tests the pieces; one name can yield several lines. An empty name
// passes, so an entry may go without an animation. "AnimMiniStory1-idle.b" has two parts and a
// known object, but is reported for the '.' in "idle.b".
std::vector<std::string> ContentChecker::CheckAnimName(int level, const std::string& field, const std::string& name) {
    std::vector<std::string> problems;
    if (name.empty())
        return problems;
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(name);
    while (std::getline(in, part, '-'))
        parts.push_back(part);
    // getline yields no last piece after a closing '-', so "a-b-" would pass as two parts. The
    // added empty part makes it three and lets the empty-part rule catch it.
    if (!name.empty() && name.back() == '-')
        parts.emplace_back();
    const std::string where = Lvl(level) + field + " '" + name + "' ";
    if (parts.size() != 2 && parts.size() != 3)
        problems.push_back(where + "needs 2 or 3 parts split by '-'");
    for (const auto& p : parts)
        if (p.empty())
            problems.push_back(where + "has an empty part");
    if (parts.size() > 1 && parts[1].find('.') != std::string::npos)
        problems.push_back(where + "has a '.' in its state");
    // A prefix test: rfind from position 0 can match only at the start, so an object name may go
    // on after the template's name. A non-empty name always gives at least one part, so front() is
    // valid.
    bool known = false;
    for (const char* t : {"AnimMiniStoryWithSkin", "AnimMiniStory1", "AnimMiniStory0"})
        known = known || parts.front().rfind(t, 0) == 0;
    if (!known)
        problems.push_back(where + "does not name an object of a story template");
    return problems;
}

// Without a readable chapter table there is no list of levels to follow, so that ends the check.
// Further down, a malformed chapter, mini story or level entry is reported and skipped, and the
// walk goes on with the next one.
std::vector<std::string> ContentChecker::CheckAssets(const std::filesystem::path& assetsDir) const {
    using V = nlohmann::json::value_t;
    std::vector<std::string> problems;
    nlohmann::json table;
    std::string error;
    if (!ReadJson(assetsDir / "ChapterDataJson.json", table, error)) {
        problems.push_back("chapter table: " + error);
        return problems;
    }
    if (!table.is_object() || !table.contains("chapterData") || !HasType(table["chapterData"], "chapters", V::array)) {
        problems.push_back("chapter table: needs chapterData.chapters");
        return problems;
    }
    const auto& chapters = table["chapterData"]["chapters"];
    if (chapters.empty())
        problems.push_back("chapter table: no chapters");

    // Levels are numbered through the whole table, not per chapter, so both the expected number
    // and the key words seen so far live outside the chapter loop.
    int expectedLevel = 1;
    std::map<std::string, int> keyLevels;
    for (std::size_t ci = 0; ci < chapters.size(); ++ci) {
        const auto& c = chapters[ci];
        const std::string where = "chapter " + std::to_string(ci + 1) + ": ";
        // All fields are tested before any is read, because the get calls below throw on a wrong
        // type.
        if (!HasType(c, "Complete", V::boolean) || !HasType(c, "nameChapter", V::string) ||
            !HasType(c, "nameBgChapter", V::string) || !HasType(c, "highestMiniStory", V::number_integer) ||
            !HasType(c, "miniStories", V::array)) {
            problems.push_back(where + "a field is missing or of the wrong type");
            continue;
        }
        if (c["nameChapter"].get<std::string>().empty() || c["nameBgChapter"].get<std::string>().empty())
            problems.push_back(where + "empty name or picture");
        if (c["miniStories"].empty())
            problems.push_back(where + "no mini stories");
        for (const auto& m : c["miniStories"]) {
            if (!HasType(m, "Complete", V::boolean) || !HasType(m, "nameStory", V::string) ||
                !HasType(m, "nameBgMiniStory", V::string) || !HasType(m, "levelDataText", V::array)) {
                problems.push_back(where + "a mini story field is missing or of the wrong type");
                continue;
            }
            if (m["levelDataText"].empty())
                problems.push_back(where + "mini story '" + m["nameStory"].get<std::string>() + "' has no levels");
            for (const auto& e : m["levelDataText"]) {
                if (!HasType(e, "nameAnim", V::string) || !HasType(e, "nameAnimBg", V::string) ||
                    !HasType(e, "animInOneScreen", V::boolean) || !HasType(e, "level", V::number_integer) ||
                    !HasType(e, "amoutHint", V::number_integer) || !HasType(e, "Complete", V::boolean)) {
                    problems.push_back(where + "a level entry field is missing or of the wrong type");
                    // The broken entry still takes up a number, so the next one is not blamed for
                    // a gap.
                    ++expectedLevel;
                    continue;
                }
                const int level = e["level"].get<int>();
                if (level != expectedLevel)
                    problems.push_back(Lvl(level) + "numbering broken, expected level " + std::to_string(expectedLevel));
                // Continues from the number found, not the one expected, so one gap gives one
                // line: for 1, 2, 4, 5 only level 4 is reported, with 3 expected.
                expectedLevel = level + 1;
                for (const char* field : {"nameAnim", "nameAnimBg"})
                    for (auto& p : CheckAnimName(level, field, e[field].get<std::string>()))
                        problems.push_back(std::move(p));

                nlohmann::json file;
                if (!ReadJson(assetsDir / "Lvls" / ("Level" + std::to_string(level) + ".json"), file, error)) {
                    problems.push_back(Lvl(level) + error);
                    continue;
                }
                for (auto& p : CheckLevel(level, file))
                    problems.push_back(std::move(p));
                // CheckLevel returns only problem lines, so the key word is looked up again here,
                // taking the first entry marked as one. The shape is tested anew because the file
                // may have just failed those rules; contains is simply false on a non-object.
                std::string key;
                if (file.contains("words") && file["words"].is_array())
                    for (const auto& w : file["words"])
                        if (w.is_object() && w.value("mainKeyWord", false) && w.contains("word") && w["word"].is_string()) {
                            key = w["word"].get<std::string>();
                            break;
                        }
                if (!key.empty()) {
                    // emplace leaves an existing entry alone, so the map keeps the first level
                    // that used the word, and every later repeat is reported against that level.
                    auto [it, fresh] = keyLevels.emplace(key, level);
                    if (!fresh)
                        problems.push_back(Lvl(level) + "key word '" + key + "' already used by level " +
                                           std::to_string(it->second));
                    // The hint depends on the key word's length, so it can be compared only once a
                    // key word was found.
                    const int hint = HintForLevel(level, key.size());
                    if (e["amoutHint"].get<int>() != hint)
                        problems.push_back(Lvl(level) + "amoutHint " + std::to_string(e["amoutHint"].get<int>()) +
                                           ", the hint rule gives " + std::to_string(hint));
                }
            }
        }
    }
    // One less than the next expected number, which is the last entry's own number when that entry
    // is well formed. With no entries it is 0, and every numbered level file counts as stray.
    const int lastLevel = expectedLevel - 1;

    std::error_code ec;
    const std::regex levelFile(R"(Level([0-9]+)\.json)");
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "Lvls", ec)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        // The whole name must match, so other files in the folder, such as STORIES.md, are
        // ignored.
        if (std::regex_match(name, match, levelFile)) {
            const int n = std::stoi(match[1].str());
            if (n < 1 || n > lastLevel)
                problems.push_back("stray level file " + name + " beyond the chapter table's last level " +
                                   std::to_string(lastLevel));
        }
    }
    return problems;
}

} // namespace Tavoro
