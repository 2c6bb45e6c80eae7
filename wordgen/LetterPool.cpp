/*
 * Decides what a set of tiles can spell by comparing letter counts. Words and tiles are both
 * reduced to 26 counters, and a word fits when none of its counters exceeds the pool's.
 * ExtraWordsFor runs that test over the bank's words of the key word's length, and a list like its
 * result is what DeadDecoys takes to find the decoys left unused.
 */
#include "wordgen/LetterPool.h"

#include <algorithm>
#include <cstdint>

namespace Tavoro {

LetterCounts LetterCounts::OfWord(std::string_view word) {
    LetterCounts counts;
    for (char c : word)
        if (c >= 'a' && c <= 'z')
            ++counts.count[c - 'a'];
    return counts;
}

LetterCounts LetterCounts::OfTiles(const std::vector<std::string>& tiles) {
    LetterCounts counts;
    for (const auto& tile : tiles)
        if (tile.size() == 1 && tile[0] >= 'a' && tile[0] <= 'z')
            ++counts.count[tile[0] - 'a'];
    return counts;
}

bool LetterCounts::Covers(const LetterCounts& other) const {
    for (std::size_t i = 0; i < count.size(); ++i)
        if (other.count[i] > count[i])
            return false;
    return true;
}

bool CanSpell(std::string_view word, const std::vector<std::string>& tiles) {
    // OfWord skips characters outside a to z, so without this check "it's" would be counted as
    // "its", and an empty word would fit every pool.
    if (!WordBank::IsPlainWord(word))
        return false;
    return LetterCounts::OfTiles(tiles).Covers(LetterCounts::OfWord(word));
}

std::vector<std::string> ExtraWordsFor(const WordBank& bank, std::string_view keyWord,
                                       const std::vector<std::string>& tiles) {
    const LetterCounts pool = LetterCounts::OfTiles(tiles);
    std::uint32_t poolMask = 0;
    for (std::size_t i = 0; i < pool.count.size(); ++i)
        if (pool.count[i] > 0)
            poolMask |= std::uint32_t{1} << i;
    std::vector<std::string> extras;
    for (const auto& entry : bank.AcceptedOfLength(keyWord.size())) {
        // The mask drops words with a letter the pool lacks altogether. Repeats need the counts
        // below: a pool with a single l passes the mask of "hello" but fails there, 2 against 1.
        if ((entry.mask & ~poolMask) != 0 || entry.word == keyWord)
            continue;
        bool fits = true;
        for (std::size_t i = 0; i < 26 && fits; ++i)
            fits = entry.counts[i] <= pool.count[i];
        if (fits)
            extras.push_back(entry.word);
    }
    return extras; // the bank's lists are sorted
}

std::vector<char> DeadDecoys(std::string_view keyWord, const std::vector<std::string>& tiles,
                             const std::vector<std::string>& extraWords) {
    std::vector<char> dead;
    for (const auto& tile : tiles) {
        if (tile.size() != 1)
            continue;
        const char letter = tile[0];
        // A spare tile of a key letter is not reported either, even when no extra word uses it.
        if (keyWord.find(letter) != std::string_view::npos)
            continue;
        if (std::find(dead.begin(), dead.end(), letter) != dead.end())
            continue;
        const bool used = std::any_of(extraWords.begin(), extraWords.end(), [&](const std::string& w) {
            return w.find(letter) != std::string::npos;
        });
        if (!used)
            dead.push_back(letter);
    }
    return dead;
}

} // namespace Tavoro
