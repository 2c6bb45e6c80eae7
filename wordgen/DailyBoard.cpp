/*
 * Builds the daily puzzle from the date and a pool of key words. The year seeds a shuffle of the
 * pool, the day picks one word from that order, and a second seed from year and day drives the
 * choice of decoys and the laying of letters. No state is kept between calls, so days can be asked
 * for in any order.
 */
#include "wordgen/DailyBoard.h"

#include <algorithm>
#include <set>

#include "wordgen/DecoyPicker.h"
#include "wordgen/LevelRandom.h"
#include "wordgen/PuzzleRules.h"

namespace Tavoro {

namespace {

// Fixed forever: changing it changes every player's puzzle of every day.
constexpr std::uint32_t kDailySeed = 0x7A0D1CE5u;

std::uint32_t YearSeed(int year) { return kDailySeed ^ (static_cast<std::uint32_t>(year) * 0x9E3779B9u); }

// The multiplier is odd, so different days of a year get different seeds. Days start at 1, so none
// of them shares the seed of the year's shuffle.
std::uint32_t DaySeed(int year, int dayOfYear) {
    return YearSeed(year) + static_cast<std::uint32_t>(dayOfYear) * 0x85EBCA6Bu;
}

} // namespace

DailyBoardMaker::DailyBoardMaker(const WordBank& bank, std::vector<std::string> keyPool)
    : bank(bank), keyPool(std::move(keyPool)) {}

// Stops at the first fault and sets problem only when returning false.
bool DailyBoardMaker::Usable(std::string& problem) const {
    std::set<std::string> seen;
    for (const auto& w : keyPool) {
        if (w.size() < kMinKeyLength || w.size() > kMaxKeyLength || !WordBank::IsPlainWord(w)) {
            problem = "key word '" + w + "' is not a plain word of " + std::to_string(kMinKeyLength) + " to " +
                      std::to_string(kMaxKeyLength) + " letters";
            return false;
        }
        if (!bank.IsAccepted(w)) {
            problem = "key word '" + w + "' is not in the word list";
            return false;
        }
        if (!seen.insert(w).second) {
            problem = "key word '" + w + "' is listed twice";
            return false;
        }
    }
    // Duplicates were rejected above, so the size now counts distinct words.
    if (keyPool.size() < kMinPool) {
        problem = std::to_string(keyPool.size()) + " key words, fewer than the " + std::to_string(kMinPool) +
                  " days of a leap year";
        return false;
    }
    return true;
}

int DailyBoardMaker::DecoysFor(std::size_t keyLength) { return keyLength <= 5 ? 4 : 5; }

std::vector<std::string> DailyBoardMaker::YearOrder(int year) const {
    // Shuffled from the sorted pool, so the order does not hang on how the file lists it.
    std::vector<std::string> order = keyPool;
    std::sort(order.begin(), order.end());
    LevelRandom random(YearSeed(year));
    random.Shuffle(order);
    return order;
}

// Day 1 takes index 0. A day outside the pool gives an empty string, which Make turns into
// nullopt. The order spans the whole pool, so adding or removing a word can change the key of any
// day.
std::string DailyBoardMaker::KeyFor(int year, int dayOfYear) const {
    if (dayOfYear < 1 || static_cast<std::size_t>(dayOfYear) > keyPool.size())
        return {};
    return YearOrder(year)[static_cast<std::size_t>(dayOfYear - 1)];
}

std::optional<DailyBoard> DailyBoardMaker::Make(int year, int dayOfYear) const {
    const std::string key = KeyFor(year, dayOfYear);
    if (key.empty())
        return std::nullopt;
    // Every Pick attempt and LayPool share this generator, so adding or reordering calls can
    // change the board of a given date.
    LevelRandom random(DaySeed(year, dayOfYear));
    const DecoyPicker picker(bank, ExtraWordTargetFor(static_cast<int>(key.size())));
    // Fewer decoys when the letters allow no dead one with the usual count.
    for (int decoys = DecoysFor(key.size()); decoys >= 2; --decoys) {
        // A six-letter key tries 5, 4, 3, then 2 decoys; if all fail, the day has no board.
        auto choice = picker.Pick(key, decoys, random);
        if (!choice)
            continue;
        DailyBoard board;
        board.keyWord = key;
        board.extraWords = std::move(choice->extraWords);
        board.letters = LayPool(key, choice->decoys, random);
        return board;
    }
    return std::nullopt;
}

} // namespace Tavoro
