#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Storyline.h"

namespace Tavoro {

// A level word file ("Lvls/Level" + N): the keys in the game's field order, the key word
// first in words, then the extra words.
nlohmann::ordered_json LevelFileJson(const GeneratedLevel& level, const std::string& nameAnim);

// The chapter table ("ChapterDataJson"). Levels are laid out in storyline order, one per
// beat; levels must hold at least storyline.Capacity() entries, numbered from 1.
nlohmann::ordered_json ChapterTableJson(const Storyline& storyline, const std::vector<GeneratedLevel>& levels);

// The story object list for the animation work: objects, states, skins, places, and which
// chapter and mini story uses what.
std::string StoriesMarkdown(const Storyline& storyline);

// Writes ChapterDataJson.json, Lvls/Level<N>.json and Lvls/STORIES.md under assetsDir and
// removes level files numbered beyond the new last level. False (and logged) on a write error.
bool WriteContent(const std::filesystem::path& assetsDir, const Storyline& storyline,
                  const std::vector<GeneratedLevel>& levels);

} // namespace Tavoro
