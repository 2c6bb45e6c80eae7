#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelPlan.h"

namespace Tavoro {

// A story character: one animation object inside one of the game's story templates.
struct StoryCast {
    std::string name;          // "Hero"
    std::string templateName;  // "AnimMiniStoryWithSkin"
    std::vector<std::string> states;
    std::vector<std::string> skins; // empty: the object plays without a skin change

    // The animation object's name, which story names use as their key.
    std::string ObjectName() const { return templateName + "_" + name; }
};

// One level's moment of a mini story: who acts, and how.
struct StoryBeat {
    std::string cast;
    std::string state;
    std::string skin; // empty: the mini story's skin (for characters that wear skins)
};

struct StoryMiniStory {
    std::string name;
    std::string place; // the looping background scene behind the puzzle
    std::string skin;  // what the skinned characters wear in this story
    std::vector<StoryBeat> beats; // one per level
};

struct StoryChapter {
    std::string name;
    std::string picture; // picture name of the chapter map cell
    std::vector<StoryMiniStory> miniStories;
};

// The game's cartoon life story: chapters, mini stories and one beat per level, plus the
// small set of story objects, states, skins and places the beats may use.
struct Storyline {
    // Display names must fit a map card.
    static constexpr std::size_t kMaxChapterName = 22;
    static constexpr std::size_t kMaxMiniStoryName = 24;

    std::string backgroundTemplate = "AnimMiniStory1";
    std::string backgroundState = "scenebackground";
    std::vector<std::string> places;
    std::vector<StoryCast> cast;
    std::vector<std::string> chapterPictures; // empty: any picture name
    std::vector<StoryChapter> chapters;

    // Reads the storyline; every fault goes to problems (and makes the result empty).
    // A mini story either lists its own place, skin and beats, or names one of the
    // "scenes" (reusable place, skin and beats) and may override its place or skin.
    static std::optional<Storyline> FromJson(const nlohmann::json& json, std::vector<std::string>& problems);

    // Levels the storyline has beats for.
    int Capacity() const;
    // The first level number of every mini story.
    std::set<int> MiniStoryStarts() const;
    // Every level's chapter and place in its mini story, in level order.
    std::vector<LevelSlot> Slots() const;

    // The solve animation name of a beat: object "-" state, plus "-" skin for skinned cast.
    std::string SolveAnimName(const StoryBeat& beat, const StoryMiniStory& story) const;
    // The background animation name of a place: object "-" background state.
    std::string BackgroundAnimName(const std::string& place) const;
    std::string ChapterPicturePath(const StoryChapter& chapter) const;
    std::string MiniStoryPicturePath(const StoryMiniStory& story) const;

    const StoryCast* FindCast(const std::string& name) const;

    // The same storyline cut to its first levelCount beats (whole chapters and mini
    // stories up to the cut, the last one shortened); levelCount must be at least 1.
    Storyline Truncated(int levelCount) const;
};

} // namespace Tavoro
