#include "app/CommandLine.h"

namespace Tavoro {

void DeclareOptions(CLI::App& app, AppOptions& o) {
  o.firstScene = kFirstScene;
  o.fallbackScene = kFallbackScene;
  app.description("Tavoro: a word-puzzle game told as a cartoon story.");
  app.add_flag("--headless", o.headless, "Draw into an offscreen target: no window, no display needed");
  app.add_option("--data-dir", o.dataDir, "Folder of the preferences, the log tavoro.log, analytics and crash files (default: the per-user folder)");
  app.add_option("--assets", o.assets, "Folder of the game's assets (default: found next to the executable)");
  app.add_flag("--fixed-step", o.fixedStep, "A deterministic 60 fps clock that runs as fast as it can");
  app.add_option("--seconds", o.seconds, "Run this many seconds of game time, then exit 0")->check(CLI::NonNegativeNumber);
  app.add_option("--frames", o.frames, "Run this many frames, then exit 0")->check(CLI::NonNegativeNumber);
  app.add_option("--date", o.date, "The local clock's date, YYYY-MM-DD");
  app.add_option_function<uint32_t>("--seed", [&o](const uint32_t& s) { o.hasSeed = true; o.seed = s; }, "Seed of every random draw");
  app.add_option("--window", o.window, "Window (or offscreen) size in pixels, WIDTHxHEIGHT");
  app.add_option("--scene", o.scene, std::string("The first scene (default: ") + kFirstScene + ")");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
  app.add_option("--script", o.script, "Run the commands of FILE (wait, frames, tap, tap-xy, key, type, screenshot, quit)");
}

}  // namespace Tavoro
