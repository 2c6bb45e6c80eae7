#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wordgen/WordBank.h"

namespace Tavoro {

// One day's puzzle.
struct DailyBoard {
    std::string keyWord;
    std::vector<std::string> letters;    // the pool, one letter per tile, in play order
    std::vector<std::string> extraWords; // sorted
};

// Makes the puzzle of a calendar date from the date alone, so every player gets the same board
// on the same day. The key words come from a fixed pool of at least a year's worth of words,
// permuted anew each year: within a year no key word comes back. The decoys follow the level
// generator's rules (extra words up to a target, one decoy the bomb can always clear).
class DailyBoardMaker {
public:
    // Enough key words for every day of a leap year.
    static constexpr std::size_t kMinPool = 366;
    static constexpr std::size_t kMinKeyLength = 5;
    static constexpr std::size_t kMaxKeyLength = 7;

    // bank holds the accepted words (at least those of the pool's lengths); keyPool the key
    // words, each accepted by the bank and between kMinKeyLength and kMaxKeyLength letters.
    DailyBoardMaker(const WordBank& bank, std::vector<std::string> keyPool);

    // The pool holds enough distinct, usable key words.
    bool Usable(std::string& problem) const;

    // Decoys of a daily pool with a key word of this length: a middling board, harder than the
    // first chapters and easier than the last.
    static int DecoysFor(std::size_t keyLength);

    // The key word of day dayOfYear (1 to 366) of year; empty when the pool is too small.
    std::string KeyFor(int year, int dayOfYear) const;
    // The year's order of the pool (what KeyFor indexes).
    std::vector<std::string> YearOrder(int year) const;

    // The board of that day; none when the pool has no key word for the day or no decoy choice
    // leaves the bomb a tile to clear.
    std::optional<DailyBoard> Make(int year, int dayOfYear) const;

private:
    const WordBank& bank;
    std::vector<std::string> keyPool;
};

} // namespace Tavoro
