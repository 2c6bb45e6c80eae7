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

// Writes a complete content folder (ChapterDataJson.json, Lvls/Level<N>.json, Lvls/STORIES.md,
// plus the other files of the current Lvls folder, such as its credits) into stageDir, which
// is emptied first. Files are written compactly. False (and logged) on a write error.
bool StageContent(const std::filesystem::path& stageDir, const std::filesystem::path& assetsDir,
                  const Storyline& storyline, const std::vector<GeneratedLevel>& levels);

// Moves a staged folder's chapter table and Lvls folder into assetsDir in place of the old
// ones (old level files beyond the new last level go with the old folder) and removes the
// stage. False (and logged) when a move fails.
bool CommitContent(const std::filesystem::path& stageDir, const std::filesystem::path& assetsDir);

// The stage folder a run of assetsDir writes into (inside it, so the final moves stay on
// one file system).
std::filesystem::path StageDirFor(const std::filesystem::path& assetsDir);

// StageContent into a fresh folder next to assetsDir, then CommitContent: a failed run leaves
// the old content whole.
bool WriteContent(const std::filesystem::path& assetsDir, const Storyline& storyline,
                  const std::vector<GeneratedLevel>& levels);

} // namespace Tavoro
