#include "app/CommandLine.h"

#include "engine/ui/AppHooks.h"
#include "services/ads/AdsManager.h"
#include "services/ads/DesktopAdsBehaviour.h"
#include "services/autoplay/AutoPlayer.h"
#include "services/social/DesktopSocialNetwork.h"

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

  // The desktop stand-in for rewarded videos: how it behaves in this run.
  app.add_option_function<std::string>(
         "--ads",
         [](const std::string& text) {
           DesktopAdsBehaviour b;
           if (!ParseDesktopAdsBehaviour(text, b)) throw CLI::ValidationError("--ads", "expected ready, notready, watched, skipped or fail");
           AdsManager::SetDesktopBehaviour(b);
         },
         "Rewarded videos: ready, notready, watched, skipped or fail")
      ->type_name("MODE");
  // The desktop stand-in for the social network: how its logins and shares answer.
  app.add_option_function<std::string>(
         "--social",
         [](const std::string& text) {
           DesktopSocialBehaviour b;
           if (!ParseDesktopSocialBehaviour(text, b)) throw CLI::ValidationError("--social", "expected ok, cancel or fail");
           DesktopSocialNetwork::SetBehaviour(b);
         },
         "Social-network logins and shares: ok, cancel or fail")
      ->type_name("MODE");
  // Authoring: one skeleton on a plain stage ("Skeletons/girl", or its file under the assets folder).
  app.add_option_function<std::string>(
         "--view-skeleton",
         [&o](const std::string& file) {
           std::string path = file;
           if (auto at = path.find("Skeletons/"); at != std::string::npos) path = path.substr(at);
           if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
           ViewerSettings().file = path;
           o.scene = kSkeletonViewerScene;
         },
         "Show the skeleton FILE (with --animation and --skin) on a plain stage")
      ->type_name("FILE");
  app.add_option("--animation", ViewerSettings().animation, "With --view-skeleton: the animation to play")->type_name("NAME");
  app.add_option("--skin", ViewerSettings().skin, "With --view-skeleton: the skin to wear")->type_name("NAME");
  // Plays that many levels as a player would, then ends the run once the next level is on screen.
  app.add_option_function<int>(
         "--autoplay",
         [&o](const int& levels) {
           AppHooks::OnWorldCreated("autoplay", [levels](AppContext&) { AutoPlayer::Start(levels); });
           auto doneFrames = std::make_shared<long>(-1);
           o.stopWhen = [doneFrames] {
             if (!AutoPlayer::Finished()) return false;
             // Two seconds more let the next level's screen come in behind the transition.
             return ++*doneFrames >= 120;
           };
         },
         "Play N levels by itself, then exit")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
}

}  // namespace Tavoro
