#pragma once

#include <CLI/CLI.hpp>

#include "engine/platform/App.h"

namespace Tavoro {

// The build's first scene; until the boot screen exists the puzzle starts at the current level.
inline constexpr const char* kFirstScene = "Boot";
inline constexpr const char* kFallbackScene = "Gameplay";

// Declares every option of the executable on `app`, writing into `options`. New options go here.
void DeclareOptions(CLI::App& app, AppOptions& options);

}  // namespace Tavoro
