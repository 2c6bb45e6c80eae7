#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Script.h"

namespace Tavoro {

// Everything the command line can ask of a run. Defaults are a normal windowed game.
struct AppOptions {
  bool headless = false;
  std::string dataDir;  // empty: SDL's per-user preference folder
  std::string assets;   // empty: found next to the executable or in the source tree
  bool fixedStep = false;
  double seconds = -1;  // < 0: no limit
  long frames = -1;     // < 0: no limit
  std::string date;     // "YYYY-MM-DD" or empty
  bool hasSeed = false;
  uint32_t seed = 0;
  std::string window;   // "WxH" or empty
  std::string scene;    // empty: firstScene
  std::string firstScene = "Boot";
  // Started (with a log line) when the first scene of the build does not exist yet.
  std::string fallbackScene;
  std::string screenshot;
  std::string script;
  // Ends the run when it holds (checked between frames): a game module's own end, such as an
  // autoplay that has played its levels.
  std::function<bool()> stopWhen;
};

// What the options mean once checked: sizes, date and script commands.
struct RunPlan {
  int width = 0, height = 0;
  int year = 0, month = 0, day = 0;
  std::vector<ScriptCommand> script;
};

// Checks the options before anything runs; false with a message for the user.
bool PrepareRun(const AppOptions& options, RunPlan& plan, std::string& error);

// Exit codes of a run.
enum AppExit { kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitTapMissing = 3 };

// The player's data folder when --data-dir does not name one: SDL's per-user preference folder.
std::filesystem::path DefaultDataDir();

// Runs the game: platform, world, start-up hooks, the first scene and the frame loop with the
// script; returns the process exit code. `started` is the process start (for the start-up time).
int RunApp(const AppOptions& options, std::chrono::steady_clock::time_point started);

}  // namespace Tavoro
