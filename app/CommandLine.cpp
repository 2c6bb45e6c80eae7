/*
 * Turns the command line into settings and runs the profile commands that replace the game.
 * DeclareOptions ties each option to a field of AppOptions, to a process-wide slot (the profile
 * command, the skeleton viewer's settings) or to a service, and nothing is stored until the parser
 * runs those callbacks. After parsing, RunRequestedProfileCommand looks in the profile slot and
 * either does the work or returns -1 so that the game starts. Bad numbers and unknown modes throw
 * CLI::ValidationError, which leaves through the parse call.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "data/ProfileTransfer.h"
#include "engine/core/Log.h"
#include "engine/ui/AppHooks.h"
#include "services/ads/AdsManager.h"
#include "services/ads/DesktopAdsBehaviour.h"
#include "services/autoplay/AutoPlayer.h"
#include "services/social/DesktopSocialNetwork.h"

namespace Tavoro {
namespace {

// Whole-number and decimal options read here rather than by the parser's own converters, so that
// every mistake names the option and its range in plain numbers.
double NumberIn(const std::string& option, const std::string& text, double lo, double hi, const char* what) {
  // strtod leaves `end` at the first character it could not read, so "12s" stops at the "s" and is
  // refused, while "1e3" reads as 1000. Empty text also ends on the terminator and needs its own
  // test. isfinite is there for "nan", which would pass both range comparisons.
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || !end || *end || !std::isfinite(v) || v < lo || v > hi)
    throw CLI::ValidationError(option, std::string("wants ") + what + "; got \"" + text + "\"");
  return v;
}

long long WholeIn(const std::string& option, const std::string& text, long long lo, long long hi, const char* what) {
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call would
  // refuse a good number.
  errno = 0;
  // Base 10 is fixed: "010" is ten, and "0x10" or "1.5" stops early and is refused.
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || errno == ERANGE || v < lo || v > hi)
    throw CLI::ValidationError(option, std::string("wants ") + what + "; got \"" + text + "\"");
  return v;
}

}  // namespace

// The slot lives as long as the process and starts as Kind::None. The option callbacks write it
// through this reference, which is why they capture nothing.
ProfileCommand& RequestedProfileCommand() {
  static ProfileCommand command;
  return command;
}

// Call it after parsing, since before that the slot still says None. main starts the game on a
// negative result, so an outcome's exit code has to be 0 or more.
int RunRequestedProfileCommand(const AppOptions& o) {
  const ProfileCommand& command = RequestedProfileCommand();
  if (command.kind == ProfileCommand::Kind::None) return -1;
  const std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
  // Only an import may make a data folder (and a log in it) where none was.
  std::error_code ec;
  // The condition groups as (folder exists or Import) ? dataDir : empty path, so an export from a
  // missing folder gets the empty path. With `ec`, a failed lookup counts as "no folder" instead
  // of throwing.
  Log::Init(std::filesystem::is_directory(dataDir, ec) || command.kind == ProfileCommand::Kind::Import ? dataDir : std::filesystem::path(), false);
  ProfileTransfer::Outcome outcome;
  switch (command.kind) {
    case ProfileCommand::Kind::Export:
      outcome = ProfileTransfer::Export(dataDir, command.file);
      break;
    case ProfileCommand::Kind::Import:
      outcome = ProfileTransfer::Import(dataDir, command.file);
      break;
    // None has already returned above, so what reaches this branch is RestoreBackup, which takes
    // no file.
    default:
      outcome = ProfileTransfer::RestoreBackup(dataDir);
      break;
  }
  // Failure text goes to stderr, which keeps a caller's captured stdout to the reports of success.
  std::FILE* out = outcome.exitCode == 0 ? stdout : stderr;
  for (const auto& line : outcome.lines) std::fprintf(out, "%s\n", line.c_str());
  return outcome.exitCode;
}

// The callbacks keep a reference to `o` and run during the parse, so the options object must
// outlive it.
void DeclareOptions(CLI::App& app, AppOptions& o) {
  o.firstScene = kFirstScene;
  o.fallbackScene = kFallbackScene;
  app.description("Tavoro: a word-puzzle game told as a cartoon story.");
  // An option given twice (a script's defaults, then the caller's choice) takes the last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // An option copies the defaults at the moment it is added, so the take-last policy has to be set
  // before the first one.
  app.add_flag("--headless", o.headless, "Draw into an offscreen target: no window, no display needed");
  app.add_option("--data-dir", o.dataDir, "Folder of the preferences, the log tavoro.log, analytics and crash files (default: the per-user folder)");
  app.add_option("--assets", o.assets, "Folder of the game's assets (default: found next to the executable)");
  app.add_flag("--fixed-step", o.fixedStep, "A deterministic 60 fps clock that runs as fast as it can");
  app.add_option_function<std::string>(
         "--seconds", [&o](const std::string& t) { o.seconds = NumberIn("--seconds", t, 0, 86400, "a number of seconds from 0 to 86400"); },
         "Run this many seconds of game time (0 to 86400), then exit 0")
      ->type_name("SECONDS");
  // The ceiling matches that of --seconds at 60 fps: 86400 x 60 = 5184000.
  app.add_option_function<std::string>(
         "--frames", [&o](const std::string& t) { o.frames = WholeIn("--frames", t, 0, 5184000, "a whole number of frames from 0 to 5184000"); },
         "Run this many frames (0 to 5184000), then exit 0")
      ->type_name("N");
  app.add_option("--date", o.date, "The local clock's date, YYYY-MM-DD");
  app.add_option_function<std::string>(
         "--seed",
         [&o](const std::string& t) {
           // The upper bound is the largest uint32_t, so the cast loses nothing. WholeIn throws
           // before either field is touched.
           o.seed = static_cast<uint32_t>(WholeIn("--seed", t, 0, 4294967295LL, "a whole number from 0 to 4294967295"));
           // Tells an explicit `--seed 0` from no seed at all.
           o.hasSeed = true;
         },
         "Seed of every random draw (0 to 4294967295)")
      ->type_name("N");
  app.add_option("--window", o.window, "Window (or offscreen) size in pixels, WIDTHxHEIGHT");
  app.add_option("--scene", o.scene, std::string("The first scene (default: ") + kFirstScene + ")");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
  app.add_option("--script", o.script, "Run the commands of FILE (wait, frames, tap, tap-xy, key, type, screenshot, quit)");

  // The player's own copy of the profile: each of these runs without a window and exits.
  auto* exportProfile = app.add_option_function<std::string>(
                               "--export-profile",
                               [](const std::string& file) { RequestedProfileCommand() = {ProfileCommand::Kind::Export, file}; },
                               "Write every stored value of the profile to FILE as JSON, then exit")
                            ->type_name("FILE");
  auto* importProfile = app.add_option_function<std::string>(
                               "--import-profile",
                               [](const std::string& file) { RequestedProfileCommand() = {ProfileCommand::Kind::Import, file}; },
                               "Replace the profile with FILE's values when all of them are sound (the old one is kept as a backup), then exit")
                            ->type_name("FILE");
  auto* restoreBackup = app.add_flag_callback(
      "--restore-backup", [] { RequestedProfileCommand() = {ProfileCommand::Kind::RestoreBackup, {}}; },
      "Bring back the profile as it was before the last --import-profile, then exit");
  // Exclusion works in both directions, so these two lines cover all three pairs. Naming two of
  // the commands ends in a parse error rather than letting the later one win the shared slot.
  exportProfile->excludes(importProfile)->excludes(restoreBackup);
  importProfile->excludes(restoreBackup);

  // The desktop stand-in for rewarded videos: how it behaves in this run.
  app.add_option_function<std::string>(
         "--ads",
         [](const std::string& text) {
           DesktopAdsBehaviour b;
           if (!ParseDesktopAdsBehaviour(text, b))
             throw CLI::ValidationError("--ads", "wants ready, notready, watched, skipped or fail; got \"" + text + "\"");
           // This runs during the parse, before RunApp, so it must not need a running app.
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
           // Reduces a file path to a resource path: "assets/Skeletons/girl.json" is cut to
           // "Skeletons/girl.json", then loses its last 5 characters to become "Skeletons/girl". A
           // path without "Skeletons/" keeps its folders.
           std::string path = file;
           if (auto at = path.find("Skeletons/"); at != std::string::npos) path = path.substr(at);
           // Asking for more than 5 characters keeps the unsigned subtraction from wrapping and
           // leaves a bare ".json" alone.
           if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
           ViewerSettings().file = path;
           // Callbacks run in the order of declaration, so this replaces the value of --scene
           // wherever the two stand on the command line.
           o.scene = kSkeletonViewerScene;
         },
         "Show the skeleton FILE (with --animation and --skin) on a plain stage")
      ->type_name("FILE");
  // These two bind straight to the viewer's static settings, which stay valid after this function
  // returns. Given without --view-skeleton they are stored but do not change the scene.
  app.add_option("--animation", ViewerSettings().animation, "With --view-skeleton: the animation to play")->type_name("NAME");
  app.add_option("--skin", ViewerSettings().skin, "With --view-skeleton: the skin to wear")->type_name("NAME");
  // Plays that many levels as a player would, then ends the run once the next level is on screen.
  app.add_option_function<std::string>(
         "--autoplay",
         [&o](const std::string& text) {
           const int levels = static_cast<int>(WholeIn("--autoplay", text, 1, 100000, "a whole number of levels from 1 to 100000"));
           // The world does not exist yet, so the start is left to a hook; `levels` is captured by
           // value because this callback will have returned by then.
           AppHooks::OnWorldCreated("autoplay", [levels](AppContext&) { AutoPlayer::Start(levels); });
           // Copies of the stop condition share this one counter. From -1, the first call after
           // the player finishes makes it 0, and the 121st makes it 120 and ends the run.
           auto doneFrames = std::make_shared<long>(-1);
           o.stopWhen = [doneFrames] {
             if (!AutoPlayer::Finished()) return false;
             // Two seconds more let the next level's screen come in behind the transition.
             return ++*doneFrames >= 120;
           };
         },
         "Play N levels (1 to 100000) by itself, then exit")
      ->type_name("N");
}

}  // namespace Tavoro
