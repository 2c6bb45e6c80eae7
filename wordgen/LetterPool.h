#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wordgen/WordBank.h"

namespace Tavoro {

// How many of each letter a to z a word or a tile pool holds.
struct LetterCounts {
    std::array<int, 26> count{};

    static LetterCounts OfWord(std::string_view word);
    // One tile per entry; an entry that is not a single letter a to z adds nothing,
    // because no word can use such a tile.
    static LetterCounts OfTiles(const std::vector<std::string>& tiles);

    // True when every letter of other fits into these counts (repeats included).
    bool Covers(const LetterCounts& other) const;
};

// True when word can be laid from the tiles, each tile used at most once.
bool CanSpell(std::string_view word, const std::vector<std::string>& tiles);

// Every accepted word of the key word's length, other than the key word, that the tiles
// spell: exactly the level's extra words, since the answer row only judges words of that
// length. Sorted.
std::vector<std::string> ExtraWordsFor(const WordBank& bank, std::string_view keyWord,
                                       const std::vector<std::string>& tiles);

// The decoy letters (tiles whose letter is not in the key word) that occur in none of the
// extra words: the tiles the bomb can always clear, whatever the player finds. Distinct,
// in tile order.
std::vector<char> DeadDecoys(std::string_view keyWord, const std::vector<std::string>& tiles,
                             const std::vector<std::string>& extraWords);

} // namespace Tavoro
