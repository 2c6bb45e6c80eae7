#include "tools/levelgen/LevelPlan.h"

namespace Tavoro {

namespace {

struct Band {
    int lastLevel;
    int keyLength;
    int decoys;
};

// Bands in level order; the last one carries on for any longer game.
constexpr Band kBands[] = {
    {1, 3, 2},    // the letter tutorial: a tiny pool
    {2, 3, 2},    // the bomb tutorial's press clears both decoys, so the hint tutorial's press shows a letter
    {10, 3, 2},  {20, 3, 3},
    {40, 4, 3},  {60, 4, 4},
    {85, 5, 3},  {110, 5, 4},
    {140, 6, 4}, {170, 6, 5},
    {200, 7, 5}, {235, 7, 6},
    {270, 8, 5}, {1 << 30, 8, 6},
};

constexpr int kFirstBreatherLevel = 26;

// Short words have many anagram neighbours, long ones few; these targets keep every size
// rewarding without turning the pool into "anything goes".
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

} // namespace

LevelShape LevelShapeFor(int level, bool firstOfMiniStory) {
    LevelShape shape;
    for (const Band& band : kBands) {
        shape = {band.keyLength, band.decoys};
        if (level <= band.lastLevel)
            break;
    }
    if (level >= kFirstBreatherLevel && firstOfMiniStory && shape.keyLength > 3)
        --shape.keyLength;
    if (shape.keyLength + shape.decoys > kMaxPoolTiles)
        shape.decoys = kMaxPoolTiles - shape.keyLength;
    shape.extraWordTarget = level == 1 ? 2 : ExtraWordTargetFor(shape.keyLength);
    return shape;
}

int HintForLevel(int level, std::size_t keyLength) {
    if (level < 3 || level > 30)
        return 0;
    if (keyLength >= 5)
        return 2;
    if (keyLength >= 3)
        return 1;
    return 0;
}

} // namespace Tavoro
