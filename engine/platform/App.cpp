/*
 * Turns the command-line options into a run of the game. PrepareRun checks the options that need
 * parsing and fills a RunPlan before anything is started. RunApp then sets up log, platform and
 * world, loads the scene and loops: pump events, run due script steps, test the stop conditions,
 * step the world. Drawing hangs on the world's afterFrame hook, so the loop has no draw call of
 * its own. Leaving the loop leads to the optional screenshot, the run's figures and an ordered
 * teardown.
 */
#include "engine/platform/App.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameTimeHistogram.h"
#include "engine/core/Log.h"
#include "engine/platform/PictureDiskCache.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/AppHooks.h"

namespace Tavoro {
namespace {

// Both halves must be numbers to their last character: "540x960x2" splits at the first x and fails
// on "960x2". The outputs are written only on success, so a refused size leaves the plan's own
// width and height alone.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  // `end` points into these, so they must outlive the checks.
  const std::string left = s.substr(0, x), right = s.substr(x + 1);
  char* end = nullptr;
  const long a = std::strtol(left.c_str(), &end, 10);
  if (!end || *end || left.empty()) return false;
  const long b = std::strtol(right.c_str(), &end, 10);
  if (!end || *end || right.empty()) return false;
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

bool ParseDate(const std::string& s, int& y, int& m, int& d) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  // With the digits checked here, the stoi calls below cannot throw.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  y = std::stoi(s.substr(0, 4));
  m = std::stoi(s.substr(5, 2));
  d = std::stoi(s.substr(8, 2));
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
  // The table lets February have 29 days, and this settles the year: 2024-02-29 passes, 2023-02-29
  // does not, nor does 2100-02-29, a century not divisible by 400.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && d == 29 && !leap);
}

// The environment variable wins unchecked. Otherwise the first candidate holding a Fonts or Scenes
// folder is taken, so an unrelated or empty "assets" folder is passed over. From /opt/tavoro/bin/
// the third candidate becomes /opt/tavoro/share/tavoro/assets. The last resort is relative to the
// working directory.
std::filesystem::path DefaultAssets() {
  if (const char* env = std::getenv("TAVORO_ASSETS"); env && *env) return env;
  std::vector<std::filesystem::path> tries;
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path b = base;
    SDL_free(base);
    tries = {b / "assets", b / ".." / "assets", b / ".." / "share" / "tavoro" / "assets"};
  }
#ifdef TAVORO_SOURCE_DIR
  tries.push_back(std::filesystem::path(TAVORO_SOURCE_DIR) / "assets");
#endif
  // With an error code, is_directory reports a missing candidate as false instead of throwing.
  std::error_code ec;
  for (auto& t : tries)
    if (std::filesystem::is_directory(t / "Fonts", ec) || std::filesystem::is_directory(t / "Scenes", ec)) return t.lexically_normal();
  return "assets";
}

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (char* pref = SDL_GetPrefPath("Tavoro", "Tavoro")) {
    std::filesystem::path p = pref;
    SDL_free(pref);
    return p;
  }
  return std::filesystem::current_path() / "tavoro-data";
}

// Stops at the first bad option with the reason in error; plan may then be partly filled and
// should not be used.
bool PrepareRun(const AppOptions& o, RunPlan& plan, std::string& error) {
  if (!o.window.empty() && !ParseSize(o.window, plan.width, plan.height)) {
    error = "--window wants WIDTHxHEIGHT in pixels (64..8192), e.g. 540x960; got \"" + o.window + "\"";
    return false;
  }
  if (!o.date.empty() && !ParseDate(o.date, plan.year, plan.month, plan.day)) {
    error = "--date wants a real date as YYYY-MM-DD; got \"" + o.date + "\"";
    return false;
  }
  if (!o.script.empty()) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux and fail only on reading, so the open
    // check below would not catch it.
    if (std::filesystem::is_directory(o.script, ec)) {
      error = "--script: " + o.script + " is a folder, not a script file";
      return false;
    }
    std::ifstream in(o.script);
    if (!in) {
      error = "--script: cannot read " + o.script;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseScript(text.str(), plan.script, error)) {
      // ParseScript's message is kept and prefixed with the script's path.
      error = o.script + ": " + error;
      return false;
    }
  }
  return true;
}

namespace {
// The run's frame-time distribution and peak memory, for long runs and their reports.
void LogRunFigures(const FrameTimeHistogram& frameMs) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // A run that ended before its first step has no distribution to report.
  if (frameMs.Count() == 0) return;
  // Linux gives ru_maxrss in kilobytes, hence the division for megabytes.
  spdlog::info("Frame times over {} frames: median {:.2f} ms, 99th percentile {:.2f} ms, worst {:.2f} ms; peak memory {} MB",
               frameMs.Count(), frameMs.Quantile(0.5), frameMs.Quantile(0.99), frameMs.Worst(), usage.ru_maxrss / 1024);
}
}  // namespace

int RunApp(const AppOptions& o, std::chrono::steady_clock::time_point started) {
  RunPlan plan;
  std::string error;
  if (!PrepareRun(o, plan, error)) {
    // The log is not set up yet, so a usage error goes to stderr alone.
    std::fprintf(stderr, "tavoro: %s\n", error.c_str());
    return kExitUsage;
  }
  const std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
  // The game reads nothing back from its log: keeping lines in memory only grew with play time.
  Log::Init(dataDir, true, false);
  const std::filesystem::path assets = o.assets.empty() ? DefaultAssets() : std::filesystem::path(o.assets);
  spdlog::info("Tavoro starting: assets {}, data {}", assets.string(), dataDir.string());

  std::string scene = o.scene.empty() ? o.firstScene : o.scene;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assets / "Scenes" / (scene + ".json"), ec)) {
    // Only the default first scene may be replaced. A scene asked for by name must exist, or the
    // run would quietly show a different one.
    if (o.scene.empty() && !o.fallbackScene.empty()) {
      spdlog::warn("First scene {} does not exist yet; starting {}", scene, o.fallbackScene);
      scene = o.fallbackScene;
    } else {
      spdlog::error("Scene {} not found in {}", scene, (assets / "Scenes").string());
      std::fprintf(stderr, "tavoro: scene %s not found in %s\n", scene.c_str(), (assets / "Scenes").string().c_str());
      return kExitFailure;
    }
  }

  Platform platform;
  PlatformConfig pc;
  pc.headless = o.headless;
  pc.width = plan.width;
  pc.height = plan.height;
  pc.dataDir = dataDir;
  pc.icon = assets / "Image" / "app" / "icon.svg";
  pc.pictureCacheDir = PictureDiskCache::DefaultFolder();
  if (!platform.Init(pc)) return kExitFailure;

  auto world = std::make_unique<World>(assets);
  // Seed and date are set before the hooks and the scene load, so whatever those draw or read
  // already follows the options.
  if (o.hasSeed) {
    world->Seed(o.seed);
    std::srand(o.seed);
  }
  if (plan.year) LocalClock::Default().SetDate(plan.year, plan.month, plan.day);

  bool firstFrame = true;
  // The hook captures locals by reference, platform among them. Platform is declared before world
  // and therefore outlives it on the early returns too.
  world->afterFrame = [&] {
    platform.Frame(*world);
    if (firstFrame) {
      firstFrame = false;
      spdlog::info("first frame at {} ms", static_cast<long>(MsSince(started)));
    }
  };
  AppContext ctx{*world, dataDir, o.headless};
  AppHooks::RunWorldCreated(ctx);
  if (!world->LoadSceneNow(scene, false)) {
    AppHooks::RunShutdown(ctx);
    return kExitFailure;
  }

  std::unique_ptr<IFrameClock> clock;
  if (o.fixedStep) clock = std::make_unique<FixedStepClock>(60.0);
  else clock = std::make_unique<RealFrameClock>();

  int exitCode = kExitOk;
  FrameTimeHistogram frameMs;  // wall time of each frame's update and draw
  ScriptRunner script(plan.script);
  bool scriptDone = o.script.empty();
  const auto frameBudget = std::chrono::microseconds(16667);
  auto frameStart = std::chrono::steady_clock::now();
  // A line per frame (seconds since start, frame, milliseconds) for finding which frames are slow
  // and what the log says around them.
  std::ofstream frameTrace;
  if (const char* trace = std::getenv("TAVORO_FRAME_TRACE"); trace && *trace) frameTrace.open(trace, std::ios::trunc);
  for (;;) {
    if (!platform.PumpEvents(*world)) break;
    // Script steps run before the limits are tested, so a step due when the last frame has been
    // reached still runs.
    if (!scriptDone) {
      const auto outcome = script.RunDue(*world, platform);
      if (outcome == ScriptRunner::Outcome::Failed) {
        exitCode = script.exitCode();
        break;
      }
      if (outcome == ScriptRunner::Outcome::Quit) break;
      scriptDone = outcome == ScriptRunner::Outcome::Done;
      // A headless run with a script but no limit ends with its script, its last wait included.
      if (scriptDone && o.headless && o.frames < 0 && o.seconds < 0) break;
    }
    const auto& t = world->time();
    // Negative limits mean no limit; with 0 the loop ends before any step.
    if (o.frames >= 0 && t.frameCount >= o.frames) break;
    // The small tolerance accepts a time that rounding left just short: 0.9999999999 counts as 1
    // second.
    if (o.seconds >= 0 && t.unscaledTime >= o.seconds - 1e-9) break;
    if (o.stopWhen && o.stopWhen()) break;
    // Without a window nobody is there to see the failure and close it, so the run ends itself; a
    // windowed run carries on.
    if (o.headless && world->HasFailed()) {
      exitCode = kExitFailure;
      break;
    }

    const auto stepStart = std::chrono::steady_clock::now();
    world->Step(clock->NextFrameSeconds());
    // Measured before the sleep below, so the figures show work done and not pacing.
    const double stepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count();
    frameMs.Add(stepMs);
    if (frameTrace.is_open()) frameTrace << std::chrono::duration<double>(stepStart - started).count() << ' ' << t.frameCount << ' ' << stepMs << '\n';
    // A fixed-step run never sleeps and goes as fast as the machine allows.
    if (!o.fixedStep) {
      // Real time runs at 60 frames a second at most (a window without vsync, or headless).
      std::this_thread::sleep_until(frameStart + frameBudget);
      // The next deadline counts from now, not from the missed one: after a 30 ms frame the sleep
      // returns at once, and the following frame again gets its full 16.667 ms instead of rushing
      // to catch up.
      frameStart = std::chrono::steady_clock::now();
    }
  }

  // A game that could not go on still shows what it told the player.
  const bool draw = exitCode == kExitOk || world->HasFailed();
  // A failed script skips the picture unless the world itself failed. A screenshot that cannot be
  // made turns the run into a failure.
  if (!o.screenshot.empty() && draw && !platform.Screenshot(*world, o.screenshot)) exitCode = kExitFailure;
  spdlog::info("Tavoro stopping after {} frames, {:.2f} s", world->time().frameCount, world->time().unscaledTime);
  LogRunFigures(frameMs);
  // The order matters: the shutdown hooks get a context built on the world, so they run while it
  // exists, and the world goes before the platform it draws through.
  AppHooks::RunShutdown(ctx);
  world.reset();
  platform.Shutdown();
  return exitCode;
}

}  // namespace Tavoro
