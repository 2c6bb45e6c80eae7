/*
 * Sets the extra-word target by key length and turns a key word and its decoys into an order of
 * tiles. All chance comes from the caller's random, so the order depends on its state and on how
 * many draws are made here.
 */
#include "wordgen/PuzzleRules.h"

namespace Tavoro {

namespace {

constexpr int kPoolShuffleAttempts = 32;

std::string Joined(const std::vector<std::string>& tiles) {
    std::string text;
    for (const auto& t : tiles)
        text += t;
    return text;
}

} // namespace

int ExtraWordTargetFor(int keyLength) {
    switch (keyLength) {
    case 3: return 5;
    case 4: return 8;
    case 5: return 8;
    case 6: return 7;
    case 7: return 6;
    default: return 5;
    }
}

std::vector<std::string> LayPool(std::string_view keyWord, const std::vector<char>& decoys, LevelRandom& random,
                                 bool keyFirst) {
    std::vector<std::string> shuffled;
    for (char c : decoys)
        shuffled.emplace_back(1, c);
    random.Shuffle(shuffled);
    std::vector<std::string> letters;
    if (keyFirst) {
        for (char c : keyWord)
            letters.emplace_back(1, c);
        letters.insert(letters.end(), shuffled.begin(), shuffled.end());
        return letters;
    }
    letters = std::move(shuffled);
    for (char c : keyWord)
        letters.emplace_back(1, c);
    // The tries are bounded because some pools cannot avoid the key word: "aaa" without decoys
    // reads the same in every order. After the last try the order stays as it is.
    for (int attempt = 0; attempt < kPoolShuffleAttempts; ++attempt) {
        random.Shuffle(letters);
        if (Joined(letters).find(keyWord) == std::string::npos)
            break;
    }
    return letters;
}

} // namespace Tavoro
