#pragma once

#include <CLI/CLI.hpp>

#include "engine/platform/App.h"

namespace Tavoro {

// The build's first scene; until the boot screen exists the puzzle starts at the current level.
inline constexpr const char* kFirstScene = "Boot";
inline constexpr const char* kFallbackScene = "Gameplay";

// What `--view-skeleton` shows: a skeleton's resource path, and optionally an animation and a skin.
struct SkeletonViewerSettings {
  std::string file;
  std::string animation;
  std::string skin;
};
SkeletonViewerSettings& ViewerSettings();
inline constexpr const char* kSkeletonViewerScene = "SkeletonViewer";

// A profile command of the command line: it runs instead of the game, opens no window and exits.
struct ProfileCommand {
  enum class Kind { None, Export, Import, RestoreBackup };
  Kind kind = Kind::None;
  std::string file;
};
ProfileCommand& RequestedProfileCommand();
// Runs the profile command asked for, printing what it did; its exit code, or -1 when none was asked
// for and the game is to start.
int RunRequestedProfileCommand(const AppOptions& options);

// Declares every option of the executable on `app`, writing into `options`. New options go here.
void DeclareOptions(CLI::App& app, AppOptions& options);

}  // namespace Tavoro
