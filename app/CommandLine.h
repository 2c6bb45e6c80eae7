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

// Declares every option of the executable on `app`, writing into `options`. New options go here.
void DeclareOptions(CLI::App& app, AppOptions& options);

}  // namespace Tavoro
