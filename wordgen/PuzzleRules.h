#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordgen/LevelRandom.h"

namespace Tavoro {

// Extra words a pool of a key word of this length should spell when the letters allow: short
// words have many anagram neighbours, long ones few, and these keep every size rewarding
// without turning the pool into "anything goes".
int ExtraWordTargetFor(int keyLength);

// A puzzle's tiles, one letter each, from its key word and decoy letters. The decoys are shuffled
// first; with keyFirst the key word's letters lead in order (the letter lesson walks them tile by
// tile), otherwise every tile is shuffled until the pool no longer reads the key word left to
// right, which would give the answer away.
std::vector<std::string> LayPool(std::string_view keyWord, const std::vector<char>& decoys, LevelRandom& random,
                                 bool keyFirst = false);

} // namespace Tavoro
