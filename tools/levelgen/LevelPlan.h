#pragma once

#include <cstddef>
#include <vector>

namespace Tavoro {

// How big a level's puzzle is.
struct LevelShape {
    int keyLength = 3;       // letters of the key word (answer slots)
    int decoys = 2;          // pool tiles beyond the key word's letters
    int extraWordTarget = 5; // extra words the pool should spell, when the letters allow
};

// Where a level sits in the game: its chapter and its place in its mini story.
struct LevelSlot {
    int level = 1;
    int chapter = 0;      // zero-based
    int chapterCount = 1;
    int story = 0;        // zero-based over the whole game
    int position = 0;     // zero-based within the mini story
    int storySize = 1;
};

// The pool grid holds at most this many tiles; more and the board stays empty.
constexpr int kMaxPoolTiles = 15;
constexpr int kMinKeyLength = 3;
constexpr int kMaxKeyLength = 8;

// The difficulty curve over the whole game, one shape per slot in the same order: 3-letter
// words for the first 20 levels, then a mix whose average key length and pool size rise a
// little every chapter, slowing down as they go (from the middle on 7- and 8-letter words
// are regular and pools reach 15 tiles). Inside a mini story the first levels are a breather
// after the last story's finale and the finale is the hardest. The mix comes from error
// diffusion of the target length, so it has no randomness and a chapter's average tracks
// the target closely.
std::vector<LevelShape> PlanCurve(const std::vector<LevelSlot>& slots);

// The slots of a game whose mini stories have these sizes, grouped into chapters.
std::vector<LevelSlot> SlotsFor(const std::vector<std::vector<int>>& storySizesByChapter);

// Leading letters shown in the answer row at the start: levels 3 to 30 get 2 for key
// words of 5 letters or more and 1 for 3 or 4 letters; every other level gets 0.
int HintForLevel(int level, std::size_t keyLength);

} // namespace Tavoro
