#pragma once

#include <CLI/CLI.hpp>

#include "engine/platform/App.h"

namespace Tavoro {

// The build's first scene; while the game has none yet, the platform test scene starts instead.
inline constexpr const char* kFirstScene = "Boot";
inline constexpr const char* kFallbackScene = "PlatformTest";

// Declares every option of the executable on `app`, writing into `options`. New options go here.
void DeclareOptions(CLI::App& app, AppOptions& options);

}  // namespace Tavoro
