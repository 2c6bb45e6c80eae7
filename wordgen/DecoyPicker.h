#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wordgen/LevelRandom.h"
#include "wordgen/WordBank.h"

namespace Tavoro {

// One way to fill a level's pool around its key word.
struct DecoyChoice {
    std::vector<char> decoys;            // distinct letters, none of them in the key word
    std::vector<std::string> extraWords; // what the key word's letters plus decoys spell, sorted
    std::vector<char> deadDecoys;        // decoys that no extra word uses
};

// Chooses decoy letters so that the pool spells extra words (up to a target: a pool where
// nearly any word goes is no puzzle) while at least one decoy stays out of every word, so
// the bomb always has a tile to clear.
class DecoyPicker {
public:
    explicit DecoyPicker(const WordBank& bank, int targetExtraWords = 8)
        : bank(bank), targetExtraWords(targetExtraWords) {}

    // decoyCount distinct letters not in keyWord, spelling as close to the target number
    // of extra words as they can (at least as many when possible, then as few more as
    // possible); none when no choice keeps a dead decoy (decoyCount 0, or too few letters).
    std::optional<DecoyChoice> Pick(std::string_view keyWord, int decoyCount, LevelRandom& random) const;

private:
    const WordBank& bank;
    int targetExtraWords;
};

} // namespace Tavoro
