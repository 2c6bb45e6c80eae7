#pragma once

#include <cstddef>

namespace Tavoro {

// How big a level's puzzle is.
struct LevelShape {
    int keyLength = 3; // letters of the key word (answer slots)
    int decoys = 2;    // pool tiles beyond the key word's letters
    int extraWordTarget = 5; // extra words the pool should spell, when the letters allow
};

// The pool grid holds at most this many tiles; more and the board stays empty.
constexpr int kMaxPoolTiles = 15;

// The difficulty curve: 3-letter words first, then 4 to 8 letters with larger pools.
// From level 26 on, the first level of each mini story is one letter shorter, a breather
// after the previous story's hardest level.
LevelShape LevelShapeFor(int level, bool firstOfMiniStory);

// Leading letters shown in the answer row at the start: levels 3 to 30 get 2 for key
// words of 5 letters or more and 1 for 3 or 4 letters; every other level gets 0.
int HintForLevel(int level, std::size_t keyLength);

} // namespace Tavoro
