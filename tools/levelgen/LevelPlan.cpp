#include "tools/levelgen/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "wordgen/PuzzleRules.h"

namespace Tavoro {

namespace {

// Only +, *, / and comparisons below (no exp or pow), which round the same way on every
// machine, so the curve never differs between builds.

// A rise from 0 at t = 0 to 1 at t = 1 that is quick at first and then levels off; the
// smaller bend, the sooner it flattens.
double Rise(double t, double bend) { return (1.0 + bend) * t / (bend + t); }

constexpr int kThreeLetterLevels = 20;   // nothing but 3-letter words up to here
constexpr int kFourLetterCapLevel = 60;  // and nothing above 4 letters up to here
constexpr int kTutorialPoolLevels = 10;  // two decoys while the player learns the board

// Target key length at the first and last chapter.
constexpr double kStartLength = 3.4;
constexpr double kEndLength = 7.3;
constexpr double kLengthBend = 0.374;
// Decoys at the first and last chapter.
constexpr double kStartDecoys = 2.0;
constexpr double kEndDecoys = 7.0;
constexpr double kDecoyBend = 0.5;

// Offset from the chapter's target by position in a ten-level mini story: two breathers
// after the previous finale, a steady climb, and a finale a step harder.
constexpr double kStoryOffset[10] = {-1.6, -0.9, -0.5, -0.2, 0.0, 0.2, 0.4, 0.6, 0.8, 1.2};

// The shortest word of a level, by how far into the game it is: breathers stay breathers
// without falling back to the first chapters' words.
int ShortestAt(double t) {
    if (t < 0.04)
        return 3;
    if (t < 0.27)
        return 4;
    if (t < 0.67)
        return 5;
    return 6;
}

} // namespace

std::vector<LevelShape> PlanCurve(const std::vector<LevelSlot>& slots) {
    std::vector<LevelShape> shapes;
    shapes.reserve(slots.size());
    double carry = 0.0, decoyCarry = 0.0;
    for (const LevelSlot& slot : slots) {
        const double t = slot.chapterCount > 1 ? double(slot.chapter) / double(slot.chapterCount - 1) : 0.0;
        const int step = slot.storySize > 1 ? (slot.position * 9 * 2 + (slot.storySize - 1)) / (2 * (slot.storySize - 1)) : 9;
        const double offset = kStoryOffset[std::clamp(step, 0, 9)];

        LevelShape shape;
        if (slot.level <= kThreeLetterLevels) {
            shape.keyLength = 3;
        } else {
            const double wanted = kStartLength + (kEndLength - kStartLength) * Rise(t, kLengthBend) + offset + carry;
            int length = static_cast<int>(std::floor(wanted + 0.5));
            length = std::clamp(length, ShortestAt(t), kMaxKeyLength);
            if (slot.level <= kFourLetterCapLevel)
                length = std::min(length, 4);
            // Only the rounding is carried on, not what the bounds cut off, so a long run at
            // a bound does not pile up a debt paid later in one jump.
            carry = std::clamp(wanted - length, -0.5, 0.5);
            shape.keyLength = length;
        }
        if (slot.level <= kTutorialPoolLevels) {
            shape.decoys = 2;
        } else {
            // Dithered like the length, so pools grow a little every chapter instead of by a
            // whole tile every few chapters.
            const double decoys = kStartDecoys + (kEndDecoys - kStartDecoys) * Rise(t, kDecoyBend) -
                                  (slot.position == 0 ? 1.0 : 0.0) + decoyCarry;
            shape.decoys = std::max(2, static_cast<int>(std::floor(decoys + 0.5)));
            decoyCarry = std::clamp(decoys - shape.decoys, -0.5, 0.5);
        }
        shape.decoys = std::min(shape.decoys, kMaxPoolTiles - shape.keyLength);
        shape.extraWordTarget = slot.level == 1 ? 2 : ExtraWordTargetFor(shape.keyLength);
        shapes.push_back(shape);
    }
    return shapes;
}

std::vector<LevelSlot> SlotsFor(const std::vector<std::vector<int>>& storySizesByChapter) {
    std::vector<LevelSlot> slots;
    int level = 1, story = 0;
    const int chapters = static_cast<int>(storySizesByChapter.size());
    for (int c = 0; c < chapters; ++c)
        for (int size : storySizesByChapter[static_cast<std::size_t>(c)]) {
            for (int p = 0; p < size; ++p)
                slots.push_back({level++, c, chapters, story, p, size});
            ++story;
        }
    return slots;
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
