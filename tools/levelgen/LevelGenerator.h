#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/WordBank.h"

namespace Tavoro {

// One generated puzzle.
struct GeneratedLevel {
    int level = 0;
    std::string keyWord;
    std::vector<std::string> extraWords; // sorted
    std::vector<std::string> letters;    // the pool, one letter per tile, in file order
    std::vector<char> deadDecoys;
};

// A level whose key word and pool are fixed by hand (the tutorial levels); its extra words
// still follow the rules.
struct LevelOverride {
    std::string keyWord;
    std::vector<std::string> letters;
};

// Reads the preferred key words: words separated by blanks or line breaks, '#' starts a
// comment. Order is kept, repeats are dropped.
std::vector<std::string> ReadKeywordList(std::istream& in);

// How the generator ranks and groups key words beyond the bank's SCOWL sizes.
struct KeyKnowledge {
    // Higher for more familiar words (WordNet's tagged-sense count); ranks words within a size.
    std::function<int(const std::string&)> familiarity = [](const std::string&) { return 0; };
    // The word a key word is a form of (itself for a base word); two key words of one
    // family never share a mini story.
    std::function<std::string(const std::string&)> family = [](const std::string& w) { return w; };
};

// Builds the levels' puzzles from a word bank and a list of preferred key words.
class LevelGenerator {
public:
    LevelGenerator(const WordBank& bank, std::vector<std::string> preferredKeys, KeyKnowledge knowledge = {});

    // One level per slot, numbered as the slots say, or none (and one logged line naming
    // the level and the rule) when a rule cannot be met: the key words of a length run
    // out, an override breaks a rule. The same bank, list, seed, slots and overrides give
    // the same levels.
    std::optional<std::vector<GeneratedLevel>> Generate(const std::vector<LevelSlot>& slots, std::uint32_t seed,
                                                        const std::map<int, LevelOverride>& overrides = {}) const;

    // The order key words of one length are offered in: preferred words first (shuffled),
    // then by SCOWL size, smallest first, and within a size the familiar before the rare
    // (shuffled within each band).
    std::vector<std::string> KeyQueue(std::size_t length, std::uint32_t seed) const;

    // Key words from the preferred list that the bank accepts as key words, by length.
    std::vector<std::string> UsableKeys(std::size_t length) const;

    // The rules an override must meet; empty when it meets them all.
    std::string CheckOverride(int level, const LevelOverride& o) const;

private:
    const WordBank& bank;
    std::vector<std::string> preferredKeys;
    KeyKnowledge knowledge;
};

} // namespace Tavoro
