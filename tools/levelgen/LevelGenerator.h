#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// Reads the preferred key words: words separated by blanks or line breaks, '#' starts a
// comment. Order is kept, repeats are dropped.
std::vector<std::string> ReadKeywordList(std::istream& in);

// Builds the levels' puzzles from a word bank and a list of preferred key words.
class LevelGenerator {
public:
    LevelGenerator(const WordBank& bank, std::vector<std::string> preferredKeys);

    // levelCount levels numbered from 1, or none (and a logged reason) when the key word
    // list runs out for some length. storyStarts holds the first level of every mini story
    // (they get the breather size). The same bank, list, seed and starts give the same levels.
    std::optional<std::vector<GeneratedLevel>> Generate(int levelCount, std::uint32_t seed,
                                                        const std::set<int>& storyStarts = {}) const;

    // Key words from the preferred list that the bank accepts as key words, by length.
    std::vector<std::string> UsableKeys(std::size_t length) const;

private:
    const WordBank& bank;
    std::vector<std::string> preferredKeys;
};

} // namespace Tavoro
